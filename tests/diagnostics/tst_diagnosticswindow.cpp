// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/rowtext.h"
#include "diagnostics/textfile.h"
#include "diagnostics/window/logpage.h"
#include "diagnostics/window/noticeline.h"
#include "diagnostics/window/portspage.h"
#include "diagnostics/window/trendpage.h"
#include "eventloop.h"
#include "fullfilesystem.h"
#include "language.h"
#include "measurementlog.h"
#include "operatorsteps.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <qcustomplot.h>

using namespace app;
using namespace diagnostics;
using namespace diagnostics::window;
using namespace operations;

namespace {

// Gives the counters' captions in the order the page holds them. The tests look them up with
// contains(), which matches a whole caption, so "超时 1" is not satisfied by "超时 10".
QStringList counterTexts(const LogPage &page)
{
    QStringList texts;
    for (const QLabel *label : page.counters())
        texts << label->text();
    return texts;
}

} // namespace

// The 通信诊断 window: how it opens, its log, trend and ports pages, and what it saves.
class TestDiagnosticsWindow : public QObject
{
    Q_OBJECT

private slots:
    // As the program does.
    void initTestCase() { app::installTranslations(app::Language::Chinese); }

    void opensByShortcutAndMenus_data();
    void opensByShortcutAndMenus();
    void keepsRowsWhileClosedFiltersCopiesSaves();
    void logFitsTheWindowsDefaultSize();
    void unwritableCsvIsReported();
    void exportOnAFullDiskKeepsTheOldFile_data();
    void exportOnAFullDiskKeepsTheOldFile();
    void fileDialogIsChinese();
    void trendFollowsPansAndReturns();
    void trendShowsFailuresOnOneGrid();
    void timeLabelsSuitTheSpan_data();
    void timeLabelsSuitTheSpan();
    void portsShowLinksAndLastFailure();
};

// Each row is a way in: the key, the word "background" for the main window itself, or the title of
// the group box whose menu is used.
void TestDiagnosticsWindow::opensByShortcutAndMenus_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F12") << "F12";
    QTest::newRow("the background's menu") << "background";
    QTest::newRow("the observation frame's menu") << "二次开发命令观察窗口";
}

void TestDiagnosticsWindow::opensByShortcutAndMenus()
{
    QFETCH(QString, how);
    WindowFixture f;
    f.window->show();
    f.window->activateWindow();
    // The key press goes to the window only once it is active, so the test waits for that before
    // any step.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    if (how == QLatin1String("F12")) {
        QTest::keyClick(f.window.get(), Qt::Key_F12);
    } else {
        // The window itself is the target unless a frame bears the title asked for.
        QWidget *target = f.window.get();
        for (QGroupBox *frame : f.window->findChildren<QGroupBox *>())
            if (frame->title() == how)
                target = frame;
        // A title that matches no frame would leave the window as target, and the frame's case
        // would pass through the background's menu. This check makes it fail instead.
        QVERIFY(how == QLatin1String("background") || target != f.window.get());
        // The choice is prepared before the event goes out, as sendEvent returns only when the
        // menu event has been handled.
        chooseFromNextMenu(QStringLiteral("通信诊断"));
        const QPoint at(2, 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &click);
    }
    // The pointer is tested first because there may be no diagnostics window yet while the macro
    // retries.
    QTRY_VERIFY(f.window->diagnosticsWindow() && f.window->diagnosticsWindow()->isVisible());
    QCOMPARE(f.window->diagnosticsWindow()->windowTitle(), QStringLiteral("通信诊断"));
    // A window of its own: the main window keeps its place and size.
    QVERIFY(f.window->diagnosticsWindow()->isWindow());
    QCOMPARE(f.window->size(), QSize(twipsToPixels(16008), twipsToPixels(11784)));
}

// Makes one answered and one unanswered exchange while the diagnostics window is closed, then
// checks the same rows four ways: in the table, through the filter, on the clipboard and in the
// CSV file.
void TestDiagnosticsWindow::keepsRowsWhileClosedFiltersCopiesSaves()
{
    WindowFixture f;
    int answered = 0;
    // The first request is answered, the second not.
    ScriptedSensor sensor(
        f.pty, [&](const QByteArray &) { return answered++ == 0 ? kMeasured : QByteArray(); });
    const TrafficLog &log = logOf(f);
    f.click(Action::MeasureOnce);
    // The second click waits for the first exchange to be counted, so the scripted answers fall to
    // the right requests.
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    f.click(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 2; }));
    // A loaded machine may hold the test up past the time-out, which is a row of its own, after
    // the request it held up.
    const int stalls = int(log.counts().of(Verdict::Stall));

    f.window->openDiagnostics();
    LogPage *page = f.window->diagnosticsWindow()->logPage();
    QTableView *table = page->table();
    // The port's opening, then the two exchanges.
    QCOMPARE(table->model()->rowCount(), 4 + stalls);
    QTRY_VERIFY(counterTexts(*page).contains(QStringLiteral("交换 2")));
    QVERIFY(counterTexts(*page).contains(QStringLiteral("超时 1")));

    // Picks a verdict by its caption and returns how many rows the table then shows.
    const auto show = [&](const QString &choice) {
        page->verdictChoice()->setCurrentIndex(page->verdictChoice()->findText(choice));
        return table->model()->rowCount();
    };
    QCOMPARE(show(QStringLiteral("超时")), 1);
    QCOMPARE(table->model()->index(0, int(LogColumn::Verdict)).data().toString(),
             QStringLiteral("超时"));
    // Still one with stalls in the log: a stall is not expected among the faults.
    QCOMPARE(show(QStringLiteral("全部故障")), 1);
    // The answered request and its reply; the port's opening is not expected here, though it
    // returns under "全部".
    QCOMPARE(show(QStringLiteral("正常")), 2);
    QCOMPARE(show(QStringLiteral("全部")), 4 + stalls);

    // The copy shortcut needs the keyboard focus, which the table can hold only in an active
    // window.
    f.window->diagnosticsWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window->diagnosticsWindow()));
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines =
        QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4 + stalls);
    // Row 0 is the opening, so row 1 is the first request. Its time is cut off because it differs
    // from run to run, and the tab at the end stands before an empty latency.
    QCOMPARE(
        lines[1].section(QLatin1Char('\t'), 1),
        QStringLiteral("发送\t01 03 00 00 00 02 C4 0B\t正常\t读 站1 寄存器0–1（水分、温度）\t"));
    // Fields 1 to 4 leave out the time and the latency, both unpredictable. The values follow from
    // the bytes: 0D 05 is 3333, shown as 33.33 %, and 08 BA is 2234, shown as 22.34 ℃.
    QCOMPARE(lines[2].section(QLatin1Char('\t'), 1, 4),
             QStringLiteral("接收\t01 03 04 0D 05 08 BA 6E ED\t正常\t水分 33.33 %，温度 22.34 ℃"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("通信记录.csv"));
    answerNextFileDialog(path);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveCsv")), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QVERIFY(saved.startsWith(Utf8Bom));
    // sizeof counts the zero that ends the array, hence the one taken off to skip just the mark.
    // The file ends its last row with a line break too, and SkipEmptyParts drops the empty piece
    // after it.
    const QStringList csv = QString::fromUtf8(saved.sliced(qsizetype(sizeof Utf8Bom) - 1))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and the rows of the table.
    QCOMPARE(csv.size(), 5 + stalls);
    QCOMPARE(csv[0], QStringLiteral("时间,方向,字节,判定,含义,延迟(ms)"));
    static const QRegularExpression isoWithOffset(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,"));
    QVERIFY2(isoWithOffset.match(csv[4]).hasMatch(), qPrintable(csv[4]));
    // Behind the heading, the opening, the first request and its reply, index 4 is the unanswered
    // request. A stall comes after it and cannot shift it. The closing comma stands before the
    // empty latency.
    QVERIFY(csv[4].endsWith(
        QStringLiteral(",发送,01 03 00 00 00 02 C4 0B,超时,读 站1 寄存器0–1（水分、温度）,")));
    // Neither the time-out nor the saving may raise a box of the main window.
    QVERIFY(f.messages.shown.isEmpty());
}

// At the size the window opens with: every column but the meaning as wide as what it shows, the
// latency in view without scrolling, and every counter whole on its line.
void TestDiagnosticsWindow::logFitsTheWindowsDefaultSize()
{
    WindowFixture f;
    int answered = 0;
    // The second reply arrives with its last byte inverted, which spoils the CRC and gives the log
    // a long verdict and a fault counter to fit in.
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        return answered++ == 0 ? kMeasured : withLastByteInverted(kMeasured);
    });
    const TrafficLog &log = logOf(f);
    for (const qint64 exchanges : {1, 2}) {
        f.click(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return log.counts().exchanges == exchanges; }));
    }
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(diagnostics));
    LogPage *page = diagnostics->logPage();
    QTableView *table = page->table();
    // The opening, two requests and two replies.
    QTRY_COMPARE(table->model()->rowCount(), 5);

    const QRect viewport = table->viewport()->rect();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex latency = table->model()->index(row, int(LogColumn::Latency));
        // visualRect is in viewport coordinates, and contains() asks for the whole cell, so a
        // column cut at the edge fails.
        QVERIFY2(viewport.contains(table->visualRect(latency)), qPrintable(QString::number(row)));
        // The meaning is left out, as it is the one column that may be narrower than its text.
        for (const LogColumn column : {LogColumn::Time, LogColumn::Direction, LogColumn::Bytes,
                                       LogColumn::Verdict, LogColumn::Latency}) {
            const QString shown = table->model()->index(row, int(column)).data().toString();
            // The comparison is strict: text exactly as wide as its column already fails.
            QVERIFY2(table->fontMetrics().horizontalAdvance(shown) <
                         table->columnWidth(int(column)),
                     qPrintable(shown));
        }
    }
    QVERIFY(counterTexts(*page).contains(QStringLiteral("CRC错误 1")));
    for (const QLabel *counter : page->counters()) {
        // With wrapping off, the width hinted is that of the caption on a single line, which is
        // what the next check relies on.
        QVERIFY(!counter->wordWrap());
        QVERIFY2(counter->width() >= counter->sizeHint().width(), qPrintable(counter->text()));
        // The label's place is carried over to the page's coordinates, since its own are relative
        // to its parent.
        const QRect placed(counter->mapTo(page, QPoint()), counter->size());
        QVERIFY2(page->rect().contains(placed), qPrintable(counter->text()));
    }
}

void TestDiagnosticsWindow::unwritableCsvIsReported()
{
    WindowFixture f;
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    LogPage *page = diagnostics->logPage();
    // The folder does not exist, so the file cannot be created and the save must fail.
    answerNextFileDialog(QStringLiteral("/nonexistent-folder/通信记录.csv"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveCsv")), Qt::LeftButton);
    QTRY_VERIFY(!diagnostics->notice()->text().isEmpty());
    const QString text = diagnostics->notice()->text();
    QVERIFY2(text.contains(QStringLiteral("通信记录未能保存。/nonexistent-folder/通信记录.csv：")),
             qPrintable(text));
    // The failure is told in the notice line alone, with no box to dismiss.
    QVERIFY(f.messages.shown.isEmpty());
}

// A full disk: the file there before is kept, and the news tells why.
void TestDiagnosticsWindow::exportOnAFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");
    QTest::newRow("the log as CSV") << "通信记录.csv"
                                    << "通信记录未能保存。";
    QTest::newRow("the report as HTML") << "服务报告.html"
                                        << "服务报告未能保存。";
    QTest::newRow("the report as PDF") << "服务报告.pdf"
                                       << "服务报告未能保存。";
}

// Puts a small file on a file system of its own, fills that up, then exports over the file. The
// notice must name the file and the reason, and the old bytes must still be there.
void TestDiagnosticsWindow::exportOnAFullDiskKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    FullFileSystem disk;
    // Where the small file system cannot be mounted the case is skipped with the reason, not
    // failed.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(name);
    const QByteArray before = "yesterday's export";
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
    }
    QVERIFY(disk.fill());

    WindowFixture f;
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    // Both answers are prepared before the click that brings the dialogs up.
    answerNextFileDialog(path);
    // The dialog asks whether to replace the file there.
    whenUp([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
           [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    // Both report cases press the same button and differ only in the ending of the file name.
    QPushButton *button =
        name.endsWith(QLatin1String(".csv"))
            ? diagnostics->logPage()->findChild<QPushButton *>(QStringLiteral("saveCsv"))
            : diagnostics->findChild<QPushButton *>(QStringLiteral("exportReport"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!diagnostics->notice()->text().isEmpty());
    const QString text = diagnostics->notice()->text();
    QVERIFY2(text.contains(told + path + QStringLiteral("：磁盘空间不足")), qPrintable(text));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
}

void TestDiagnosticsWindow::fileDialogIsChinese()
{
    WindowFixture f;
    f.window->openDiagnostics();
    LogPage *page = f.window->diagnosticsWindow()->logPage();
    QStringList labels;
    // The labels are read while the dialog is up, by the object names Qt gives them in its own
    // file dialog. Rejecting it ends the dialog without saving a file.
    whenUp([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
           [&labels](QFileDialog *dialog) {
               for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                   labels << dialog->findChild<QLabel *>(QLatin1String(name))->text();
               dialog->reject();
           });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveCsv")), Qt::LeftButton);
    // Had the dialog not come up, the list would be empty and the loop below would check nothing.
    QCOMPARE(labels.size(), 3);
    // One Han character is enough to tell a translated label from Qt's English one.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const QString &label : labels)
        QVERIFY2(label.contains(han), qPrintable(label));
}

void TestDiagnosticsWindow::trendFollowsPansAndReturns()
{
    WindowFixture f;
    std::uint16_t moisture = 3000;
    // Moisture rises by one with each request, from 3000, while the temperature stays at 2000.
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        return readReply(1, {moisture++, 2000});
    });
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    TrendPage *page = diagnostics->trendPage();
    diagnostics->pages()->setCurrentWidget(page);
    QCustomPlot *plot = page->plot()->findChild<QCustomPlot *>();
    QVERIFY(plot);
    f.setText(Field::PollInterval, QStringLiteral("50"));
    f.click(Action::StartPolling);

    // Following: the time axis ends at the newest point drawn.
    const auto newestDrawn = [plot] {
        const auto data = plot->graph(0)->data();
        return data->isEmpty() ? 0.0 : (data->constEnd() - 1)->key;
    };
    QTRY_VERIFY(plot->graph(0)->dataCount() >= 5);
    // Retried because polling goes on, and a new point may arrive between reading the axis and
    // reading the data.
    QTRY_COMPARE(plot->xAxis->range().upper, newestDrawn());
    // The button is enabled only when there is something to return to, so its state tells whether
    // the page follows.
    QVERIFY(!page->followButton()->isEnabled());

    // The wheel zooms the time axis and stops following: newer points stay out of view.
    QWheelEvent wheel(QPointF(plot->width() / 2, plot->height() / 2),
                      plot->mapToGlobal(QPointF(plot->width() / 2, plot->height() / 2)), {},
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    QVERIFY(page->followButton()->isEnabled());
    const double zoomedTo = plot->xAxis->range().upper;
    // Counted in the station's trend and not in the plot: new points must keep coming for an
    // unmoved axis to prove anything.
    const qsizetype points = f.window->station().diagnostics().trend().size();
    QTRY_VERIFY(f.window->station().diagnostics().trend().size() >= points + 3);
    QCOMPARE(plot->xAxis->range().upper, zoomedTo);

    QTest::mouseClick(page->followButton(), Qt::LeftButton);
    QVERIFY(!page->followButton()->isEnabled());
    // The upper end jumps from where the zoom left it to the newest time in the trend.
    QTRY_COMPARE(plot->xAxis->range().upper,
                 f.window->station().diagnostics().trend().seconds().back());
    f.click(Action::StopPolling);
}

void TestDiagnosticsWindow::trendShowsFailuresOnOneGrid()
{
    WindowFixture f;
    int request = 0;
    // The fourth measurement gets no reply.
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        // Counting from 0, request 3 is the fourth. The two values grow at different rates, from
        // 3000 to 3582 and from 2000 to 2078 by the seventh, so the two axes cover different
        // ranges.
        const int n = request++;
        return n == 3 ? QByteArray()
                      : readReply(1, {std::uint16_t(3000 + 97 * n), std::uint16_t(2000 + 13 * n)});
    });
    const TrafficLog &log = logOf(f);
    for (int n = 1; n <= 7; ++n) {
        f.click(Action::MeasureOnce);
        // Waiting for the count and for the line to be idle keeps a click from falling into an
        // exchange still open, above all after the one that times out.
        QVERIFY(runUntil([&] { return log.counts().exchanges == n && !log.awaitsReply(); }));
    }
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    diagnostics->pages()->setCurrentWidget(diagnostics->trendPage());
    QCustomPlot *plot = diagnostics->trendPage()->plot()->findChild<QCustomPlot *>();
    QVERIFY(plot);
    // Seven points, not six: the failed measurement has a place in the line as well.
    QTRY_COMPARE(plot->graph(0)->dataCount(), 7);

    // The line breaks where the reply failed, and a mark on the time axis tells when.
    const auto line = plot->graph(0)->data();
    // A value that is not a number makes QCustomPlot interrupt the line, so exactly the point at
    // index 3 must hold one.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(std::isnan(line->at(i)->value), i == 3);
    QCOMPARE(plot->graph(2)->dataCount(), 1);
    const double failedAt = plot->graph(2)->data()->at(0)->key;
    QCOMPARE(failedAt, line->at(3)->key);
    QVERIFY(line->at(2)->key <= failedAt && failedAt <= line->at(4)->key);
    // The mark must be in view without any scrolling.
    QVERIFY(failedAt >= plot->xAxis->range().lower && failedAt <= plot->xAxis->range().upper);

    // Every tick of the temperature axis sits on a grid line of the moisture axis.
    const QList<double> left = plot->yAxis->tickVector();
    const QList<double> right = plot->yAxis2->tickVector();
    QVERIFY(left.size() >= 3);
    QCOMPARE(right.size(), left.size());
    for (qsizetype i = 0; i < left.size(); ++i)
        QVERIFY(std::abs(plot->yAxis->coordToPixel(left[i]) -
                         plot->yAxis2->coordToPixel(right[i])) < 0.5);
}

void TestDiagnosticsWindow::timeLabelsSuitTheSpan_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("label");
    QTest::newRow("two seconds") << 2.0 << "^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$";
    QTest::newRow("ten seconds") << 10.0 << "^\\d\\d:\\d\\d:\\d\\d$";
    QTest::newRow("a minute") << 60.0 << "^\\d\\d:\\d\\d:\\d\\d$";
    // Seconds are optional here: either form is accepted for ten minutes.
    QTest::newRow("ten minutes") << 600.0 << "^\\d\\d:\\d\\d(:\\d\\d)?$";
    QTest::newRow("three hours") << 3 * 3600.0 << "^\\d\\d:\\d\\d$";
    QTest::newRow("three days") << 3 * 86400.0 << "^\\d\\d-\\d\\d \\d\\d:\\d\\d$";
    QTest::newRow("a month") << 30 * 86400.0 << "^\\d{4}-\\d\\d-\\d\\d$";
}

void TestDiagnosticsWindow::timeLabelsSuitTheSpan()
{
    QFETCH(double, span);
    QFETCH(QString, label);
    WindowFixture f;
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    diagnostics->pages()->setCurrentWidget(diagnostics->trendPage());
    QCustomPlot *plot = diagnostics->trendPage()->plot()->findChild<QCustomPlot *>();
    QVERIFY(plot);
    // A start off the full minute and hour, so that ticks at round times do not simply coincide
    // with the edge of the range.
    const double start =
        double(QDateTime(QDate(2026, 12, 16), QTime(10, 31, 7)).toSecsSinceEpoch());
    plot->xAxis->setRange(start, start + span);
    // QCustomPlot works out ticks and their labels while replotting; without this the labels would
    // still belong to the earlier range.
    plot->replot();
    const QList<QString> labels = plot->xAxis->tickVectorLabels();
    // Also keeps the loop below from passing on an empty list.
    QVERIFY(labels.size() >= 2);
    const QRegularExpression pattern(label);
    for (const QString &text : labels)
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(labels.join(QLatin1Char(' '))));
}

void TestDiagnosticsWindow::portsShowLinksAndLastFailure()
{
    WindowFixture f;
    // COM5 leads to a plain file, which no serial line opens.
    const QString notALine = f.sandbox.folder() + QStringLiteral("/not-a-line");
    QFile plain(notALine);
    // Opening for writing creates the file the link is to lead to.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    f.sandbox.linkPort(5, notALine);
    QComboBox *ports = f.window->list(Choice::Port);
    ports->setCurrentIndex(3);
    // The key moves the choice one entry on, to COM5, as an operator would: QComboBox emits
    // activated for it, but not for setCurrentIndex.
    QTest::keyClick(ports, Qt::Key_Down);
    // The failed attempt leaves the station without an open line.
    QVERIFY(!f.window->station().line().isOpen());

    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    PortsPage *page = diagnostics->portsPage();
    diagnostics->pages()->setCurrentWidget(page);
    const QTableWidget *table = page->ports();
    // Only ports with a link are listed: COM4 with the fixture's pseudo-terminal, and COM5, which
    // is listed although it could not be opened.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("COM4"));
    QCOMPARE(table->item(0, 1)->text(), QFileInfo(f.pty.slavePath()).canonicalFilePath());
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("COM5"));
    // The table shows where the link finally leads, so the expected path is resolved too, in case
    // the sandbox's folder itself lies behind a link.
    QCOMPARE(table->item(1, 1)->text(), QFileInfo(notALine).canonicalFilePath());
    QVERIFY2(
        page->lastFailure()->text().startsWith(QStringLiteral("上次串口打开失败：") + notALine),
        qPrintable(page->lastFailure()->text()));
}

QTEST_MAIN(TestDiagnosticsWindow)
#include "tst_diagnosticswindow.moc"
