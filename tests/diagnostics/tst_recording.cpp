// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/textfile.h"
#include "diagnostics/window/noticeline.h"
#include "diagnostics/window/trendpage.h"
#include "language.h"
#include "measurementlog.h"
#include "operatorsteps.h"

#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace app;
using namespace diagnostics;
using namespace diagnostics::window;
using namespace operations;

// Recording the measurements to a file, started from the trend page of the real window.
class TestRecording : public QObject
{
    Q_OBJECT

private slots:
    // As the program does.
    void initTestCase() { app::installTranslations(app::Language::Chinese); }

    // Qt Test pairs the two slots by name: the first fills a table, and the second runs once for
    // each of its rows.
    void recordingBeginsOrContinuesAFile_data();
    void recordingBeginsOrContinuesAFile();
    void recordingThatCannotStartLeavesPollingGoing();
};

// The news that recording did not start stands in the diagnostics window's status line; no box
// of the main window opens, and polling goes on while the news is shown.
void TestRecording::recordingThatCannotStartLeavesPollingGoing()
{
    WindowFixture f;
    f.messages.modal = true;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return kMeasured; });
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    TrendPage *page = diagnostics->trendPage();
    // The record button gets a mouse event further down, so the page that holds it is brought to
    // the front first.
    diagnostics->pages()->setCurrentWidget(page);
    f.setText(Field::PollInterval, QStringLiteral("50"));
    f.click(Action::StartPolling);
    // A second request shows that polling repeats before the failing recording is tried.
    QTRY_VERIFY(sensor.requests.size() >= 2);

    // The folder does not exist, so no file can be created at this path.
    const QString path = QStringLiteral("/nonexistent-folder/测量记录.csv");
    // The answer has to be in place before the click, because the click is what opens the file
    // dialog.
    answerNextFileDialog(path);
    QTest::mouseClick(page->recordButton(), Qt::LeftButton);
    QTRY_VERIFY(!diagnostics->notice()->text().isEmpty());
    QVERIFY2(diagnostics->notice()->text().contains(QStringLiteral("无法开始记录。") + path),
             qPrintable(diagnostics->notice()->text()));
    QVERIFY(!f.window->station().diagnostics().recorder().isRecording());
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join(u'\n')));
    // Counted only once the news is on screen, so the three further requests must come from
    // polling that outlived the failure.
    const qsizetype before = sensor.requests.size();
    QTRY_VERIFY(sensor.requests.size() >= before + 3);
    f.click(Action::StopPolling);
}

void TestRecording::recordingBeginsOrContinuesAFile_data()
{
    // The header carries its own line end and the row below does not, so a case can end the row
    // properly or break it off.
    const QByteArray header = QStringLiteral("时间,水分(%),温度(℃),判定\r\n").toUtf8();
    const QByteArray row =
        QStringLiteral("2026-12-16T10:31:07.123+08:00,33.33,22.34,正常").toUtf8();
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QByteArray>("start");  // what the file begins with once the recording ran
    QTest::addColumn<bool>("continued");
    // clang-format off
    QTest::newRow("no file") << QByteArray() << Utf8Bom + header << false;
    // Empty but not null, so a file of zero bytes is there beforehand; it is still expected to get
    // the mark and header of a new one.
    QTest::newRow("an empty file") << QByteArray("") << Utf8Bom + header << false;
    QTest::newRow("a recording with a byte order mark") << Utf8Bom + header + row + "\r\n" << Utf8Bom + header + row + "\r\n" << true;
    QTest::newRow("a recording without one") << header + row + "\r\n" << header + row + "\r\n" << true;
    // The first 20 bytes are "2026-12-16T10:31:07.", a row broken off inside its time. The
    // expected line end after them closes the fragment, so the next row starts on a line of its
    // own.
    QTest::newRow("a recording cut short") << Utf8Bom + header + row.first(20) << Utf8Bom + header + row.first(20) + "\r\n" << true;
    // clang-format on
}

void TestRecording::recordingBeginsOrContinuesAFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, start);
    QFETCH(bool, continued);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("测量记录.csv"));
    // Tests for null, not for empty: the case of an empty file must still create one. Leaving the
    // block closes the file, which flushes it before the recorder opens it.
    if (!before.isNull()) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(before);
    }
    WindowFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return kMeasured; });
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    TrendPage *page = diagnostics->trendPage();
    diagnostics->pages()->setCurrentWidget(page);
    answerNextFileDialog(path);
    QTest::mouseClick(page->recordButton(), Qt::LeftButton);
    const Recorder &recorder = f.window->station().diagnostics().recorder();
    QTRY_VERIFY(recorder.isRecording());
    const QString how = continued ? QStringLiteral("接着原有记录写") : QStringLiteral("新文件");
    const QString file = QDir::toNativeSeparators(path);
    QCOMPARE(page->recordingStatus()->text(),
             QStringLiteral("正在记录到 %1（%2），已写 0 行").arg(file, how));
    // Each measurement is awaited before the next click, so each one accounts for exactly one row.
    for (int n = 1; n <= 2; ++n) {
        f.click(Action::MeasureOnce);
        QTRY_COMPARE(recorder.rows(), n);
    }
    // Still 2 where a recording was continued: neither the earlier rows nor the row that marks the
    // continuation is counted.
    QCOMPARE(page->recordingStatus()->text(),
             QStringLiteral("正在记录到 %1（%2），已写 2 行").arg(file, how));
    // The same button stops the recording. The status is compared without waiting, so stopping has
    // to be complete when the click returns.
    QTest::mouseClick(page->recordButton(), Qt::LeftButton);
    QCOMPARE(page->recordingStatus()->text(),
             QStringLiteral("记录已停止：%1（%2），写了 2 行").arg(file, how));

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The earlier recording stays as it was, with or without its mark, and no mark follows.
    QVERIFY2(bytes.startsWith(start), bytes.constData());
    // Counted over the whole file, so a second mark written where the recording goes on would be
    // found too.
    QCOMPARE(bytes.count(Utf8Bom), start.startsWith(Utf8Bom) ? 1 : 0);
    // Cutting off the start relies on the check above, which ends the test if the file does not
    // begin with it.
    QStringList rows = QString::fromUtf8(bytes.sliced(start.size())).split(QStringLiteral("\r\n"));
    // Text that ends in a line end splits into a last empty piece; anything else here would be an
    // unfinished row.
    QCOMPARE(rows.takeLast(), QString());
    // Where a recording goes on, a row of its own tells when, with no values a spreadsheet would
    // draw across the gap.
    static const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,"));
    if (continued) {
        const QString mark = rows.takeFirst();
        // The comma that ends the time pattern is also the first of the three: time, empty
        // moisture, empty temperature, then the words in the verdict column.
        QVERIFY2(time.match(mark).hasMatch() && mark.endsWith(QStringLiteral(",,,继续记录")),
                 qPrintable(mark));
    }
    // With the continuation row taken off, both kinds of file must hold just the two measurements.
    QCOMPARE(rows.size(), 2);
    for (const QString &row : rows)
        QVERIFY2(time.match(row).hasMatch() && row.endsWith(QStringLiteral(",33.33,22.34,正常")),
                 qPrintable(row));
}

QTEST_MAIN(TestRecording)
#include "tst_recording.moc"
