// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/recorder.h"
#include "diagnostics/rowtext.h"
#include "diagnostics/textfile.h"
#include "diagnostics/window/noticeline.h"
#include "diagnostics/window/trendpage.h"
#include "fullfilesystem.h"
#include "logrows.h"
#include "operatorsteps.h"
#include "sensorwindow.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

using namespace app;
using namespace diagnostics;
using namespace diagnostics::window;
using namespace operations;

namespace {

constexpr int kExchangeTimeoutMs = 10000;
const QString kRecordingChild = QStringLiteral("HV_DIAGNOSTICS_RECORDING_CHILD");

// The lines of a new CSV file, after the byte order mark it must begin with.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(Utf8Bom))
        return {};
    return QString::fromUtf8(bytes.sliced(qsizetype(sizeof Utf8Bom) - 1))
        .split(QStringLiteral("\r\n"));
}

// A whole row of a reading. A busy machine may let a reply come after the next request: a
// time-out, recorded too.
bool isRow(const QString &line)
{
    static const QRegularExpression row(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,"
                       "(\\d+\\.\\d\\d,-?\\d+\\.\\d\\d,正常|,,超时)$"));
    return row.match(line).hasMatch();
}

// The process of its own that the kill test records in: the real window, polling every 50 ms
// on the port its settings folder names, recording to the file it is given, until it is killed.
int recordUntilKilled(const QString &path)
{
    RecordingMessages messages;
    MainWindow window(messages);
    if (window.station().diagnostics().recorder().start(path))
        return 1;
    window.setText(Field::PollInterval, QStringLiteral("50"));
    window.button({Action::StartPolling})->click();
    return QApplication::exec();
}

} // namespace

// The diagnostics against the simulated sensor as a process of its own: its fault injection,
// recording, and the service report.
class TestDiagnosticsSim : public QObject
{
    Q_OBJECT

private slots:
    void faultLandsInItsVerdict_data();
    void faultLandsInItsVerdict();
    void recordingSurvivesKill();
    void unwritableRecordingStopsPollingGoesOn();
    void reportHoldsParametersRead_data();
    void reportHoldsParametersRead();
};

void TestDiagnosticsSim::faultLandsInItsVerdict_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("verdictText"); // how the verdict of the last row begins
    QTest::addColumn<bool>("thenUnexpected"); // the reply comes after the time-out
    QTest::addColumn<double>("latencyMs");    // at least; 0: no latency
    // clang-format off
    QTest::newRow("silent") << "silent" << Verdict::TimeOut << "超时" << false << 0.0;
    QTest::newRow("bad CRC") << "bad-crc" << Verdict::CrcError << "CRC错误（收到 " << false << 1.0;
    QTest::newRow("exception") << "exception=2" << Verdict::Exception << "异常应答 02 非法数据地址" << false << 1.0;
    QTest::newRow("late") << "late=300" << Verdict::TimeOut << "超时" << true << 0.0;
    QTest::newRow("split") << "split=40" << Verdict::Good << "正常" << false << 40.0;
    QTest::newRow("noise ahead") << "noise=3" << Verdict::WrongFunction << "功能码不符" << false << 1.0;
    // clang-format on
}

void TestDiagnosticsSim::faultLandsInItsVerdict()
{
    QFETCH(QString, fault);
    QFETCH(Verdict, verdict);
    QFETCH(QString, verdictText);
    QFETCH(bool, thenUnexpected);
    QFETCH(double, latencyMs);
    SensorWindow w(SensorProcess::simulator({QStringLiteral("--fault"), fault}));
    QVERIFY2(w.isReady(), w.diagnosis());
    const TrafficLog &log = w.ui.window->station().diagnostics().log();

    w.ui.click(Action::MeasureOnce);
    QTRY_VERIFY2_WITH_TIMEOUT(log.counts().exchanges == 1, w.diagnosis(), kExchangeTimeoutMs);
    if (thenUnexpected)
        QTRY_VERIFY2_WITH_TIMEOUT(log.counts().of(Verdict::Unexpected) >= 1, w.diagnosis(),
                                  kExchangeTimeoutMs);
    const TrafficRing &rows = log.rows();
    const qint64 last = trafficRows(log).last();
    QVERIFY2(log.counts().of(verdict) == 1,
             qPrintable(rowText(log, rows.at(last), LogColumn::Verdict)));
    QCOMPARE(log.counts().of(Verdict::Good), verdict == Verdict::Good ? 1 : 0);
    const qint64 request = trafficRows(log).first();
    QCOMPARE(rows.at(request).verdict, verdict);
    // The exchange's own last row: bytes after its verdict fell are rows of their own.
    qint64 judged = 0;
    for (const qint64 seq : trafficRows(log))
        if (rows.at(seq).exchange == request)
            judged = seq;
    QVERIFY2(rowText(log, rows.at(judged), LogColumn::Verdict).startsWith(verdictText),
             qPrintable(rowText(log, rows.at(judged), LogColumn::Verdict)));
    const auto latency = log.counts().latency.maximumMs();
    QCOMPARE(latency.has_value(), latencyMs > 0);
    if (latency)
        QVERIFY2(*latency >= latencyMs, qPrintable(QString::number(*latency)));
}

void TestDiagnosticsSim::recordingSurvivesKill()
{
    SensorWindow w(SensorProcess::simulator({}));
    QVERIFY2(w.sensor->isListening(), w.diagnosis());
    // The window of the fixture lets go of the port, and the recording process takes it.
    w.ui.window->station().line().close();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("测量记录.csv"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRecordingChild, path);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QTRY_VERIFY_WITH_TIMEOUT(fileLines(path).size() > 20, 60000);
    child.kill();
    QVERIFY(child.waitForFinished());

    QStringList lines = fileLines(path);
    QCOMPARE(lines.takeFirst(), QStringLiteral("时间,水分(%),温度(℃),判定"));
    // The row being written when the process died may be cut short; every other row is whole.
    lines.removeLast();
    QVERIFY(lines.size() >= 19);
    QString previous;
    for (const QString &line : lines) {
        QVERIFY2(isRow(line), qPrintable(line));
        QVERIFY(line > previous);
        previous = line;
    }
}

// The file stops taking rows: the news stands in the diagnostics window's status line while
// polling goes on; a box of the main window would have held it up until pressed.
void TestDiagnosticsSim::unwritableRecordingStopsPollingGoesOn()
{
    SensorWindow w(SensorProcess::simulator({}));
    QVERIFY2(w.isReady(), w.diagnosis());
    w.ui.messages.modal = true;
    w.ui.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = w.ui.window->diagnosticsWindow();
    TrendPage *page = diagnostics->trendPage();
    diagnostics->pages()->setCurrentWidget(page);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("测量记录.csv"));
    answerNextFileDialog(path);
    QTest::mouseClick(page->recordButton(), Qt::LeftButton);
    const Recorder &recorder = w.ui.window->station().diagnostics().recorder();
    QTRY_VERIFY(recorder.isRecording());
    QCOMPARE(page->recordButton()->text(), QStringLiteral("停止记录"));

    // Room for a few rows, then the disk is full, most likely in the middle of a row.
    const FileSizeLimit limit(rlim_t(QFileInfo(path).size() + 173));
    w.type(Field::PollInterval, QStringLiteral("50"));
    w.ui.click(Action::StartPolling);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.isRecording(), kExchangeTimeoutMs);
    const QString notice = diagnostics->notice()->text();
    QVERIFY2(notice.contains(QStringLiteral("记录已停止，测量照常进行。") + path),
             qPrintable(notice));
    QCOMPARE(page->recordButton()->text(), QStringLiteral("记录…"));
    const int polled = w.text(Field::PollCount).toInt();
    QTRY_VERIFY_WITH_TIMEOUT(w.text(Field::PollCount).toInt() >= polled + 5, kExchangeTimeoutMs);
    w.ui.click(Action::StopPolling);
    QVERIFY2(w.ui.messages.shown.isEmpty(), qPrintable(w.ui.messages.texts().join(u'\n')));

    // The row that found no room was taken back: the file holds whole rows only.
    QStringList lines = fileLines(path);
    QCOMPARE(lines.takeFirst(), QStringLiteral("时间,水分(%),温度(℃),判定"));
    QCOMPARE(lines.takeLast(), QString());
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines)
        QVERIFY2(isRow(line), qPrintable(line));
}

void TestDiagnosticsSim::reportHoldsParametersRead_data()
{
    // The simulated sensor's parameters as it starts: number, name, register value, engineering
    // value. A name alone in its cell reads as a label.
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("parameters");
    QTest::newRow("Chinese")
        << false
        << QStringList{
               QStringLiteral("<td>0</td><td>水分量程缩放系数</td><td>10000</td><td>1.0000</td>"),
               QStringLiteral("<td>1</td><td>水分偏移校准值</td><td>0</td><td>0.00 %</td>"),
               QStringLiteral("<td>2</td><td>水分最大值</td><td>10000</td><td>100.00 %</td>"),
               QStringLiteral("<td>3</td><td>水分最小值</td><td>0</td><td>0.00 %</td>"),
               QStringLiteral("<td>4</td><td>温度斜率LA</td><td>10000</td><td>1.0000</td>"),
               QStringLiteral("<td>5</td><td>温度偏移量OF</td><td>5000</td><td>0.00 Ω</td>"),
               QStringLiteral("<td>6</td><td>硬件量程</td><td>未读出</td>")};
    QTest::newRow("English")
        << true
        << QStringList{QStringLiteral(
                           "<td>0</td><td>Moisture scale factor</td><td>10000</td><td>1.0000</td>"),
                       QStringLiteral(
                           "<td>4</td><td>Temperature slope LA</td><td>10000</td><td>1.0000</td>"),
                       QStringLiteral(
                           "<td>5</td><td>Temperature offset OF</td><td>5000</td><td>0.00 Ω</td>"),
                       QStringLiteral("<td>6</td><td>Hardware range</td><td>not read</td>")};
}

void TestDiagnosticsSim::reportHoldsParametersRead()
{
    QFETCH(bool, english);
    QFETCH(QStringList, parameters);
    // The English window's catalogue, for this case alone.
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral(":/translations/hv7140k-tool_en.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    SensorWindow w(SensorProcess::simulator({}));
    QVERIFY2(w.isReady(), w.diagnosis());
    for (int i = 0; i < 6; ++i)
        QVERIFY2(w.exchange(Button{Action::ReadParameter, i}), w.diagnosis());
    const TrafficLog &log = w.ui.window->station().diagnostics().log();
    QTRY_COMPARE(log.counts().of(Verdict::Good), 6);

    w.ui.window->openDiagnostics();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("服务报告.html"));
    answerNextFileDialog(path);
    QTest::mouseClick(
        w.ui.window->diagnosticsWindow()->findChild<QPushButton *>(QStringLiteral("exportReport")),
        Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (const QString &parameter : parameters)
        QVERIFY2(html.contains(parameter), qPrintable(parameter));
    if (english)
        return;
    QVERIFY(html.contains(QStringLiteral("<td>串口</td><td>COM4</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>波特率</td><td>9600</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>交换</td><td>6</td>")));
    QCOMPARE(html.count(QStringLiteral("<td>发送</td>")), 6);
    // Self-contained: nothing to load from elsewhere.
    for (const char *outside : {"=\"http", "src=", "<link", "<script", "url("})
        QVERIFY2(!html.contains(QLatin1String(outside)), outside);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(qPrintable(kRecordingChild)))
        return recordUntilKilled(qEnvironmentVariable(qPrintable(kRecordingChild)));
    TestDiagnosticsSim test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diagnostics_sim.moc"
