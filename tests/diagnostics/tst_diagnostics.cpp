// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/decimation.h"
#include "diagnostics/meaningtext.h"
#include "diagnostics/recorder.h"
#include "diagnostics/reportpdf.h"
#include "diagnostics/rowtext.h"
#include "diagnostics/servicereport.h"
#include "diagnostics/sharedgrid.h"
#include "diagnostics/textfile.h"
#include "diagnostics/trafficmodel.h"
#include "diagnostics/trendseries.h"
#include "diagnostics/window/logpage.h"
#include "diagnostics/window/noticeline.h"
#include "diagnostics/window/portspage.h"
#include "diagnostics/window/reportfields.h"
#include "diagnostics/window/trendpage.h"
#include "eventloop.h"
#include "fullfilesystem.h"
#include "language.h"
#include "logrows.h"
#include "modbus/crc.h"
#include "modbus/replycheck.h"
#include "modbus/request.h"
#include "modbus/rtubytes.h"
#include "operatorsteps.h"
#include "scriptedsensor.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <qcustomplot.h>
#include <utility>

using namespace app;
using namespace diagnostics;
using namespace diagnostics::window;
using namespace modbus;
using namespace operations;
using namespace serial;

namespace {

using Answer = std::function<QByteArray(const QByteArray &request)>;

// Nine bytes on the line: 01 03 04 0D 05 08 BA and the CRC 6E ED. 0D05 is 3333 and 08BA is 2234,
// both in hundredths. Many tests compare the log with this very frame.
const QByteArray kMeasured = readReply(1, {3333, 2234}); // 33.33 %, 22.34 ℃

// Without the step through an unsigned byte, a negative char such as ED would be widened to a long
// number with leading F digits.
QString hex(char byte)
{
    return QString::asprintf("%02X", unsigned(std::uint8_t(byte)));
}

// Changes the second CRC byte alone. The length, the header and the data stay right, so the
// checksum is the one thing a receiver can object to.
QByteArray withLastByteInverted(QByteArray bytes)
{
    bytes.back() = char(~bytes.back());
    return bytes;
}

// The echo of a write with another value in it.
QByteArray echoOfValue(const QByteArray &request, std::uint16_t value)
{
    // The first four bytes are station, function and register address. The new value follows and
    // the CRC is made afresh, so the echo is a valid frame that differs in the value alone.
    QByteArray echo = request.left(4);
    appendWord(echo, value);
    return sealed(echo);
}

const TrafficLog &logOf(const WindowFixture &f)
{
    return f.window->diagnostics().log();
}

// Takes the number a row keeps for life, not its position in a table, and gives the text a view
// would show for it.
QString text(const TrafficLog &log, qint64 seq, LogColumn column)
{
    return rowText(log, log.rows().at(seq), column);
}

// The texts in the order of the page's labels, so that a test can look for a counter without
// knowing where it stands.
QStringList counterTexts(const LogPage &page)
{
    QStringList texts;
    for (const QLabel *label : page.counters())
        texts << label->text();
    return texts;
}

} // namespace

// A test column is stored in a QVariant, which needs the type registered before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(Answer)

// The traffic log's verdicts and the diagnostics window, on the real window with a scripted
// sensor at the other end of a pseudo-terminal.
class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    // As the program does.
    void initTestCase() { app::installTranslations(app::Language::Chinese); }

    // QTest runs the slots in the order they are declared. One whose name ends in _data is no
    // test: it fills the table for the test of the same name.
    void verdicts_data();
    void verdicts();
    void replyAfterTimeOutIsUnexpected();
    void requestBeforeTimeOutLeavesTheEarlierItsReplyTime();
    void lateReplyIsCreditedToTheRequestItAnswers();
    void everyByteInOneRow_data();
    void everyByteInOneRow();
    void bytesDroppedForARequestAreARow();
    void requestHasLeftWhenItsRowIsMade();
    void strayBytesSayWhatTheyAre_data();
    void strayBytesSayWhatTheyAre();
    void programStallIsARowAndNoTimeOut();
    void csvLines_data();
    void csvLines();
    void ringDropsOldestAtItsBound();
    void rowsKeepAtMostTheLongestFrame();
    void decimationKeepsExtremes_data();
    void decimationKeepsExtremes();
    void decimationKeepsBreaks();
    void trendBreaksTheLine_data();
    void trendBreaksTheLine();
    void sharedGridHasWholeSteps_data();
    void sharedGridHasWholeSteps();
    void opensByShortcutAndMenus_data();
    void opensByShortcutAndMenus();
    void keepsRowsWhileClosedFiltersCopiesSaves();
    void logFitsTheWindowsDefaultSize();
    void unwritableCsvIsReported();
    void recordingBeginsOrContinuesAFile_data();
    void recordingBeginsOrContinuesAFile();
    void exportOnAFullDiskKeepsTheOldFile_data();
    void exportOnAFullDiskKeepsTheOldFile();
    void reportFieldsOnAFullDisk();
    void reportFieldsOfAnEarlierVersion();
    void fileDialogIsChinese();
    void lostDeviceIsToldInChinese();
    void recordingThatCannotStartLeavesPollingGoing();
    void trendFollowsPansAndReturns();
    void trendShowsFailuresOnOneGrid();
    void timeLabelsSuitTheSpan_data();
    void timeLabelsSuitTheSpan();
    void portsShowLinksAndLastFailure();
    void reportTellsTheSession();
    void reportPdfTextIsWhatItShows_data();
    void reportPdfTextIsWhatItShows();
    void reportSaysWhatWasNotDone_data();
    void reportSaysWhatWasNotDone();
    void portEventsAreRowsOfTheirOwn();
    void reportNamesTheMaker();
};

// Each row sends one request and gives one answer, chosen so that a single check fails while the
// earlier ones pass.
void TestDiagnostics::verdicts_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("verdictText"); // of the last row
    QTest::addColumn<QString>("meaning");     // of the last row

    // The first CRC byte is the same in both halves of the message, hence %1 twice. With the
    // reply's CRC 6E ED it reads: received 6E 12, should be 6E ED.
    const QString crcError =
        QStringLiteral("CRC错误（收到 %1 %2，应为 %1 %3）")
            .arg(hex(kMeasured[7]), hex(char(~kMeasured[8])), hex(kMeasured[8]));
    // Wraps a constant reply as a function, since the write tests need one that looks at the
    // request.
    const auto fixed = [](const QByteArray &reply) {
        return Answer([reply](const QByteArray &) { return reply; });
    };
    // clang-format off
    QTest::newRow("good measurement") << Action::MeasureOnce << fixed(kMeasured) << Verdict::Good << "正常" << "水分 33.33 %，温度 22.34 ℃";
    QTest::newRow("CRC error") << Action::MeasureOnce << fixed(withLastByteInverted(kMeasured)) << Verdict::CrcError << crcError << "";
    // Five bytes never reach the receive threshold of 9: found waiting when the time-out runs out.
    QTest::newRow("exception below the threshold") << Action::MeasureOnce << fixed(exceptionReply(1, 3, 2)) << Verdict::Exception << "异常应答 02 非法数据地址" << "";
    // A complete frame with a right CRC, but from station 2 while station 1 was asked.
    QTest::newRow("another station") << Action::MeasureOnce << fixed(readReply(2, {3333, 2234})) << Verdict::WrongStation << "站号不符" << "";
    // Function 04 with the same length and a right CRC, so neither the length nor the checksum can
    // be what is refused.
    QTest::newRow("another function") << Action::MeasureOnce << fixed(sealed(QByteArray::fromHex("01040400010002"))) << Verdict::WrongFunction << "功能码不符" << "";
    // Nine bytes, enough to reach the receive threshold, but the byte count of 6 promises a frame
    // of 3 + 6 + 2 = 11.
    QTest::newRow("short") << Action::MeasureOnce << fixed(QByteArray::fromHex("010306000100020003")) << Verdict::Short << "帧过短" << "";
    // The frame says 4 bytes of data and so 9 in all, but 11 arrive.
    QTest::newRow("oversized") << Action::MeasureOnce << fixed(kMeasured + QByteArray(2, '\0')) << Verdict::Oversized << "帧过长" << "";
    // Also 11 bytes, but a consistent frame: its byte count is 6. The fault is that it carries
    // three registers where two were asked for.
    QTest::newRow("another register count") << Action::MeasureOnce << fixed(readReply(1, {1, 2, 3})) << Verdict::WrongLength << "字节数不符" << "";
    // With no reply the last row is the request itself, so the meaning expected is that of the
    // request.
    QTest::newRow("time-out") << Action::MeasureOnce << fixed({}) << Verdict::TimeOut << "超时" << "读 站1 寄存器0–1（水分、温度）";
    // A register write is confirmed by the sensor repeating the request, so returning it unchanged
    // is the good answer.
    QTest::newRow("write confirmed") << Action::WriteParameter << Answer([](const QByteArray &request) { return request; }) << Verdict::Good << "正常" << "写入已确认：水分量程缩放系数 = 1.0000（10000）";
    QTest::newRow("echo mismatch") << Action::WriteParameter << Answer([](const QByteArray &request) { return echoOfValue(request, 9999); }) << Verdict::EchoMismatch << "回显不符" << "回显不符，写入未确认：回显 水分量程缩放系数 = 0.9999（9999）";
    // clang-format on
}

void TestDiagnostics::verdicts()
{
    QFETCH(Action, action);
    QFETCH(Answer, answer);
    QFETCH(Verdict, verdict);
    QFETCH(QString, verdictText);
    QFETCH(QString, meaning);
    WindowFixture f;
    // Keeps what the sensor wrote last, so the bytes shown in the log can be compared with it
    // afterwards.
    QByteArray sent;
    ScriptedSensor sensor(f.pty, [&](const QByteArray &request) { return sent = answer(request); });
    const TrafficLog &log = logOf(f);

    f.click(action);
    // The click only sends. The reply and the verdict come through the event loop, which has to
    // run until the exchange is counted.
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    QCOMPARE(log.counts().of(verdict), 1);
    // The request first, then what came back, all of it, each row with the exchange's verdict.
    const QList<qint64> rows = trafficRows(log);
    QCOMPARE(log.rows().at(rows.first()).direction, Direction::Sent);
    // Compared with what arrived at the far end of the line, so the row shows what was really sent
    // and not what was meant to be.
    QCOMPARE(frameBytes(log.rows().at(rows.first()).request).toByteArray(),
             sensor.requests.value(0));
    // The request's row was made before its outcome was known and must have been given the verdict
    // since.
    for (const qint64 seq : rows)
        QCOMPARE(log.rows().at(seq).verdict, verdict);
    // Compared with the answer in full: bytes the window did not take, such as those of a short
    // reply or an exception, must be in the log as well.
    QCOMPARE(bytesShown(log), sent);
    // A latency for every exchange that got bytes, whatever its verdict.
    QCOMPARE(log.counts().latency.count(), sent.isEmpty() ? 0 : 1);
    QCOMPARE(text(log, rows.last(), LogColumn::Verdict), verdictText);
    QCOMPARE(text(log, rows.last(), LogColumn::Meaning), meaning);
    // A row keeps just its bytes, not the buffer they were read into.
    QVERIFY(log.rows().at(rows.last()).bytes.capacity() < 64);
}

void TestDiagnostics::replyAfterTimeOutIsUnexpected()
{
    WindowFixture f;
    // The sensor hears the request and returns nothing, which leaves the time-out as the only way
    // for the exchange to end.
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return QByteArray(); });
    const TrafficLog &log = logOf(f);
    f.click(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::TimeOut) == 1; }));
    // From here on the log has no request open, so whatever comes next belongs to none.
    QVERIFY(!log.awaitsReply());

    // The frame is faultless; it is unexpected because of when it comes, not because of what it
    // holds.
    f.pty.write(kMeasured);
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::Unexpected) == 1; }));
    const qint64 stray = trafficRows(log).last();
    QCOMPARE(log.rows().at(stray).direction, Direction::Received);
    QCOMPARE(text(log, stray, LogColumn::Verdict), QStringLiteral("无请求的接收"));
    // Bytes without a request do not make an exchange, so they cannot spoil the success rate.
    QCOMPARE(log.counts().exchanges, 1);
    // The window decodes it all the same, as it always has.
    QCOMPARE(f.text(valueField(0)), QStringLiteral("33.33"));
}

void TestDiagnostics::requestBeforeTimeOutLeavesTheEarlierItsReplyTime()
{
    WindowFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return QByteArray(); });
    const TrafficLog &log = logOf(f);
    // Records the rows named by each signal. The test needs them at the end, to see that a row
    // changed later is announced again.
    QSignalSpy changed(&log, &TrafficLog::rowsChanged);
    // After the row of the port's opening.
    const qint64 first = log.rows().end();
    f.click(Action::MeasureOnce);
    // Checked without running the event loop: the row is there as soon as the click returns.
    QCOMPARE(log.rows().end(), first + 1);
    QCOMPARE(changed.size(), 1);
    // Polling faster than the time-out: the next request goes out while the first awaits its
    // reply, which could still come until the line has carried the new request and its reply.
    f.click(Action::MeasureOnce);
    // The second request must not close the first one early with a verdict of its own making.
    QCOMPARE(log.rows().at(first).verdict, Verdict::Pending);
    // The first request runs out of time by itself, while the second, sent later, still has time
    // left. That difference is what the next check needs.
    QVERIFY(runUntil([&] { return log.rows().at(first).verdict == Verdict::TimeOut; }));
    QCOMPARE(log.rows().at(first + 1).verdict, Verdict::Pending);
    // A view that already shows the first row must learn of its verdict, or a filter on
    // failures never shows it.
    QVERIFY(std::any_of(changed.cbegin(), changed.cend(),
                        [&](const QList<QVariant> &c) { return c.at(0).toLongLong() == first; }));
}

void TestDiagnostics::lateReplyIsCreditedToTheRequestItAnswers()
{
    WindowFixture f;
    const QByteArray first = readReply(1, {1111, 2222});
    const QByteArray second = readReply(1, {3333, 2234});
    // The first request's reply comes only as the second request arrives: sooner after the
    // second than the line can carry that request and its reply (17.7 ms at 9600 baud).
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        // The list already holds the request being answered, so its size is 2 during the second
        // call, and the first call returns nothing.
        return sensor.requests.size() == 2 ? first : QByteArray();
    });
    const TrafficLog &log = logOf(f);
    // Two clicks with no turn of the event loop between them: both requests are out before any
    // reply can be handled.
    f.click(Action::MeasureOnce);
    f.click(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    const TrafficRing &rows = log.rows();
    const qint64 reply = trafficRows(log).last();
    const qint64 firstRequest = trafficRows(log).first();
    // The two requests have neighbouring numbers because nothing could be logged between the
    // clicks.
    const qint64 secondRequest = firstRequest + 1;
    QCOMPARE(rows.at(reply).direction, Direction::Received);
    // A reply's row names the request it answers by number, here the first, although the second
    // was the latest one sent.
    QCOMPARE(rows.at(reply).exchange, firstRequest);
    QVERIFY(rows.at(reply).late);
    // The outcome goes to both rows of the exchange, and the second request stays open.
    QCOMPARE(rows.at(firstRequest).verdict, Verdict::Good);
    QCOMPARE(rows.at(reply).verdict, Verdict::Good);
    QCOMPARE(rows.at(secondRequest).verdict, Verdict::Pending);
    QCOMPARE(text(log, reply, LogColumn::Meaning),
             QStringLiteral("迟到的应答（下一请求发出之后才到）：水分 11.11 %，温度 22.22 ℃"));
    // Its latency runs from the request it answers, which left before the second.
    QVERIFY(rows.at(reply).nsecs - rows.at(reply).sentNsecs >=
            rows.at(secondRequest).nsecs - rows.at(firstRequest).nsecs);
    // One exchange is counted so far, although two requests have gone out.
    QCOMPARE(log.counts().of(Verdict::Good), 1);

    // The second request still awaits its own reply.
    f.pty.write(second);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 2; }));
    QCOMPARE(rows.at(1).verdict, Verdict::Good);
    QCOMPARE(log.counts().of(Verdict::Good), 2);
    // Both replies are shown once each, in the order they came, although they answer different
    // requests.
    QCOMPARE(bytesShown(log), first + second);
}

void TestDiagnostics::everyByteInOneRow_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // the sensor's writes, the line quiet between
    QTest::addColumn<bool>("afterTimeOut");        // the pieces after the first come late
    QTest::addColumn<bool>("thenRequest");         // another request goes out at the end
    QTest::addColumn<QStringList>("directions");   // of the rows that show the bytes

    // Five bytes, fewer than the threshold at which the window takes what has arrived.
    const QByteArray exception = exceptionReply(1, 3, 4);
    // clang-format off
    // The exception reply never reaches the threshold of 9; the next request drops it.
    QTest::newRow("a late exception, dropped by the next request") << QList<QByteArray>{{}, exception} << true << true << QStringList{"未取走"};
    // The first five bytes are below the threshold and are found waiting at the time-out. The
    // other four then get a row of their own, without repeating the five.
    QTest::newRow("a reply split across the time-out") << QList<QByteArray>{kMeasured.first(5), kMeasured.sliced(5)} << true << false << QStringList{"未取走", "接收"};
    // Noise that begins like a reply: the window takes it with the reply's head.
    QTest::newRow("noise, then a reply in two pieces") << QList<QByteArray>{QByteArray::fromHex("000304"), kMeasured.first(6), kMeasured.sliced(6)} << false << true << QStringList{"接收", "未取走"};
    // Eleven bytes in one write are taken together, so one row shows the reply and what trails it.
    QTest::newRow("a reply and more after it") << QList<QByteArray>{kMeasured + QByteArray::fromHex("0103")} << false << false << QStringList{"接收"};
    // clang-format on
}

void TestDiagnostics::everyByteInOneRow()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, afterTimeOut);
    QFETCH(bool, thenRequest);
    QFETCH(QStringList, directions);
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    // Counts what has reached the program's side of the line, whether or not the log has made a
    // row of it yet.
    qsizetype arrived = 0;
    connect(&f.window->line(), &SerialLine::arrived, this,
            [&arrived](const QByteArray &bytes) { arrived += bytes.size(); });
    f.click(Action::MeasureOnce);
    QByteArray written;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The first piece belongs to the time before the time-out. Waiting here makes sure that
        // the second comes after it.
        if (i == 1 && afterTimeOut)
            QVERIFY(runUntil([&] { return !log.awaitsReply(); }));
        f.pty.write(pieces[i]);
        written += pieces[i];
        // Each piece must arrive before the next is written, or two of them could merge and the
        // case would no longer be the one named.
        QVERIFY(runUntil([&] { return arrived == written.size(); }));
    }
    // Waits for the log to be quiet as well as complete, since bytes still below the threshold get
    // their row only after a while.
    QVERIFY(
        runUntil([&] { return bytesShown(log).size() == written.size() && !log.awaitsReply(); }));
    if (thenRequest) {
        // Another request clears the way for its own reply. Bytes that already have a row must not
        // be shown again because of it.
        f.click(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return !log.awaitsReply(); }));
    }
    // Each byte in exactly one row, in the order it came.
    QCOMPARE(bytesShown(log), written);
    // The directions of the rows that hold bytes from the sensor. The requests are left out, since
    // their number differs from case to case.
    QStringList shownIn;
    for (const qint64 seq : trafficRows(log))
        if (log.rows().at(seq).direction != Direction::Sent)
            shownIn << text(log, seq, LogColumn::Direction);
    QCOMPARE(shownIn, directions);
}

void TestDiagnostics::bytesDroppedForARequestAreARow()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    f.click(Action::MeasureOnce);
    f.pty.write(kMeasured);
    // The first exchange is finished before the stray bytes come, so they cannot be taken as part
    // of its reply.
    QVERIFY(runUntil([&] { return !log.awaitsReply(); }));
    // A polling tick that comes just as stray bytes arrive: the request drops them before they
    // have waited long enough to be shown as a row of their own.
    bool requested = false;
    // The queued connection lets the handlers of the arrival finish first and sends the request on
    // a later turn of the event loop. The flag keeps it to one request, however many pieces the
    // bytes come in.
    connect(
        &f.window->line(), &SerialLine::arrived, this,
        [&] {
            if (!std::exchange(requested, true))
                f.click(Action::MeasureOnce);
        },
        Qt::QueuedConnection);
    const QByteArray stray = exceptionReply(1, 3, 4);
    // Five bytes stay below the receive threshold, so the window leaves them in the buffer, where
    // the request finds them.
    f.pty.write(stray);
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::Unexpected) == 1; }));
    QCOMPARE(bytesShown(log), kMeasured + stray);
    const QList<qint64> rows = trafficRows(log);
    // Request, reply, dropped bytes, second request.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(text(log, rows[2], LogColumn::Direction), QStringLiteral("丢弃"));
    // Dropped bytes are decoded too, so an exception that came too late can still be recognised.
    QCOMPARE(text(log, rows[2], LogColumn::Meaning),
             QStringLiteral("异常应答 04 从站设备故障（站1）"));
    // The dropped bytes stand before the request that dropped them, which keeps the rows in the
    // order of events on the line.
    QCOMPARE(log.rows().at(rows[3]).direction, Direction::Sent);
}

void TestDiagnostics::requestHasLeftWhenItsRowIsMade()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    // Empties the far end's record, so that what is compared below can come from this click alone.
    f.pty.clearReceived();
    f.click(Action::MeasureOnce);
    // On the line before the event loop has had a turn: the row's time is when it left.
    QCOMPARE(f.pty.received(), QByteArray::fromHex("010300000002C40B"));
    // One row and no more: sending makes the request's row once, before anything has been
    // received.
    QCOMPARE(trafficRows(log).size(), 1);
}

void TestDiagnostics::strayBytesSayWhatTheyAre_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("meaning");
    // The same request that the test passes as the last one sent, so this case is an exact
    // repetition of it.
    const QByteArray request = sealed(QByteArray::fromHex("010300000002"));
    // clang-format off
    QTest::newRow("a late exception") << exceptionReply(1, 3, 4) << "异常应答 04 从站设备故障（站1）";
    QTest::newRow("a late reading") << kMeasured << "水分 33.33 %，温度 22.34 ℃";
    QTest::newRow("the request itself") << request << "所发请求原样返回（转换器回显？）：读 站1 寄存器0–1（水分、温度）";
    // A well-formed request, but for station 2. It differs from the one sent, so it is not taken
    // for an echo.
    QTest::newRow("another master's request") << sealed(QByteArray::fromHex("020300000001")) << "一条请求（另一台主站？）：读 站2 寄存器0（水分）";
    // Bytes with no valid frame in them get an empty meaning instead of a guess.
    QTest::newRow("noise") << QByteArray::fromHex("fffe00") << "";
    // clang-format on
}

void TestDiagnostics::strayBytesSayWhatTheyAre()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, meaning);
    // The second argument is the request last sent, reading two registers from station 1. It is
    // what an echo is recognised by.
    QCOMPARE(strayMeaning(bytes, sealedFrame({1, 3, 0, 0, 0, 2})), meaning);
}

void TestDiagnostics::programStallIsARowAndNoTimeOut()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    f.click(Action::MeasureOnce);
    // The reply is on the line at once, well within the time allowed; it is the program that is
    // late to read it.
    f.pty.write(kMeasured);
    // The program stands still past the time-out of 122 ms with the reply unread.
    QThread::msleep(300);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    // The wait was the program's fault, so the reply that lay ready counts as good and the stall
    // is reported separately.
    QCOMPARE(log.counts().of(Verdict::Good), 1);
    QCOMPARE(log.counts().of(Verdict::Stall), 1);
    qint64 stall = -1;
    for (qint64 seq = 0; seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction == Direction::Program)
            stall = seq;
    // Row 0 is the port's opening, so a stall found has a higher number, and -1 means there was
    // none.
    QVERIFY(stall > 0);
    QCOMPARE(text(log, stall, LogColumn::Direction), QStringLiteral("程序"));
    QCOMPARE(text(log, stall, LogColumn::Verdict), QStringLiteral("程序停顿"));
    // Only the beginning of the text is checked, because the length measured varies with the
    // machine.
    QVERIFY2(text(log, stall, LogColumn::Meaning).startsWith(QStringLiteral("程序停顿至少 1")),
             qPrintable(text(log, stall, LogColumn::Meaning)));
}

void TestDiagnostics::csvLines_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    // clang-format off
    QTest::newRow("plain") << QStringList{"a", "b"} << "a,b\r\n";
    // An empty field still needs its comma, or the remaining values would move one column to the
    // left.
    QTest::newRow("an empty first field") << QStringList{"", "b"} << ",b\r\n";
    QTest::newRow("empty fields only") << QStringList{"", "", ""} << ",,\r\n";
    // A field with a comma, a quotation mark or a line break is put in quotation marks, and a mark
    // inside it is doubled.
    QTest::newRow("quoted") << QStringList{"1,5", "say \"hi\"", "two\nlines"} << "\"1,5\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n";
    // clang-format on
}

void TestDiagnostics::csvLines()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(csvLine(fields), line);
}

void TestDiagnostics::ringDropsOldestAtItsBound()
{
    WindowFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return kMeasured; });
    // The bound of the window's own log is far too large to reach in a test, which is why a
    // smaller one is made here.
    QCOMPARE(logOf(f).rows().capacity(), 100'000);
    // A second log on the same line with room for three rows.
    TrafficLog small(f.exchange(), {}, 3);
    TrafficModel model(small);
    // Each round waits for the small log, not the window's, since it is the small one whose rows
    // are checked.
    for (int i = 1; i <= 4; ++i) {
        f.click(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return small.counts().exchanges == i; }));
    }
    // At least eight rows: request and reply four times. The last three are kept.
    QCOMPARE(small.rows().size(), 3);
    // Row numbers keep counting when old rows are dropped. After 9 rows, say, end is 9, three are
    // kept and 6 are dropped.
    QCOMPARE(small.rows().dropped(), small.rows().end() - 3);
    QVERIFY(small.rows().end() >= 8);
    // The model follows the log with a delay, so the test tries until it has caught up.
    QTRY_COMPARE(model.rowCount(), 3);
    // Row 0 of the table must be the oldest row kept, whose number is first() and no longer 0.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(model.index(row, int(LogColumn::Direction)).data().toString(),
                 rowText(small, small.rows().at(small.rows().first() + row), LogColumn::Direction));
    // The counters cover the whole session: rows that leave the ring are not taken off them.
    QCOMPARE(small.counts().of(Verdict::Good), 4);
}

void TestDiagnostics::rowsKeepAtMostTheLongestFrame()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    // One write into the pseudo-terminal arrives in one piece, and before any request the window
    // takes whatever comes.
    f.pty.write(QByteArray(3000, char(0x7F)));
    QTRY_COMPARE(trafficRows(log).size(), 1);
    const qint64 seq = trafficRows(log).first();
    const TrafficRow &row = log.rows().at(seq);
    // The row remembers how many bytes came, although it keeps only the beginning of them.
    QCOMPARE(row.arrived, 3000);
    // 256 bytes is the longest Modbus RTU frame. Without such a bound, a line full of noise could
    // fill the memory through the log.
    QCOMPARE(row.bytes, QByteArray(256, char(0x7F)));
    // The text says that it has been cut and gives the full count, so the reader does not take the
    // part for the whole.
    QVERIFY(text(log, seq, LogColumn::Bytes).endsWith(QStringLiteral("7F 7F …（共 3000 字节）")));
    QCOMPARE(row.verdict, Verdict::Unexpected);
}

// The limits are given in the units of the keys, which here are the indexes of the points. The
// columns stand for the pixels across the plot.
void TestDiagnostics::decimationKeepsExtremes_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("spikeAt");  // -1: none
    QTest::addColumn<int>("expected"); // points out; -1: at most two a column and one each side
    // clang-format off
    QTest::newRow("a spike in many points") << 100000 << 0.0 << 99999.0 << 50 << 31234 << -1;
    // The last point of the range, where a mistake at the edge of the last column would lose it.
    QTest::newRow("a dip at the very end") << 100000 << 0.0 << 99999.0 << 50 << 99999 << -1;
    // Seven points in 50 columns need no thinning, so they come out unchanged.
    QTest::newRow("few points as they are") << 7 << 0.0 << 6.0 << 50 << 3 << 7;
    // Keys 100 to 109 are ten points. One more on each side lets the line run to the edges of the
    // plot, which makes 12.
    QTest::newRow("a range inside: one point beyond each edge") << 1000 << 100.0 << 109.0 << 50 << -1 << 12;
    // The points end at 9, before the range begins at 20. The last one remains as the neighbour on
    // the left, and there is none on the right.
    QTest::newRow("a range beyond the points") << 10 << 20.0 << 30.0 << 50 << -1 << 1;
    // clang-format on
}

void TestDiagnostics::decimationKeepsExtremes()
{
    QFETCH(int, points);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, columns);
    QFETCH(int, spikeAt);
    QFETCH(int, expected);
    std::vector<double> keys;
    std::vector<float> values;
    for (int i = 0; i < points; ++i) {
        keys.push_back(i);
        // The odd one out goes up at an odd index and down at an even one: 99999 gives 1000 and
        // 31234 gives -1000. So both the largest and the smallest value of a column are tested.
        values.push_back(i == spikeAt ? (i % 2 ? 1000.f : -1000.f) : float(i % 3));
    }
    const PlotPoints out = decimate(keys, values, from, to, columns);
    QCOMPARE(out.keys.size(), out.values.size());
    // With 50 columns the limit is 2 x 50 + 2 = 102 points, for 100000 put in.
    if (expected >= 0)
        QCOMPARE(out.keys.size(), expected);
    else
        QVERIFY(out.keys.size() <= 2 * columns + 2);
    // A line is drawn from point to point, so the two extremes of a column must come out in the
    // order of their keys, not smallest first.
    QVERIFY(std::is_sorted(out.keys.begin(), out.keys.end()));
    if (spikeAt >= 0) {
        const qsizetype at = out.keys.indexOf(double(spikeAt));
        QVERIFY(at >= 0);
        // The extreme must keep its own key and value, not an average with the points around it.
        QCOMPARE(out.values[at], double(values[std::size_t(spikeAt)]));
    }
}

void TestDiagnostics::decimationKeepsBreaks()
{
    std::vector<double> keys;
    std::vector<float> values;
    for (int i = 0; i < 100000; ++i) {
        keys.push_back(i);
        // A value that is not a number marks a break in the line. Comparisons with it are false,
        // so a search for the smallest and largest value would pass over it.
        values.push_back(i == 31234 ? std::numeric_limits<float>::quiet_NaN() : float(i % 3));
    }
    const PlotPoints out = decimate(keys, values, 0, 99999, 50);
    const auto breaks =
        std::count_if(out.values.begin(), out.values.end(), [](double v) { return std::isnan(v); });
    // One break in must give one break out: none would join the line across the gap, and more
    // would tear it apart.
    QCOMPARE(breaks, 1);
    const qsizetype at = out.keys.indexOf(31234.0);
    // The break has to lie between two points, or it would separate nothing.
    QVERIFY(at > 0 && at < out.keys.size() - 1);
    QVERIFY(std::isnan(out.values[at]));
    // The column of the break keeps points on either side of it.
    const double column = 99999.0 / 50;
    // A column is about 2000 keys wide. Neighbours within one width show that the gap drawn is no
    // wider than the picture makes necessary.
    QVERIFY(out.keys[at - 1] > 31234 - column && out.keys[at + 1] < 31234 + column);
}

void TestDiagnostics::trendBreaksTheLine_data()
{
    // What happens, one step a word: "r12.5" a good reading at 12.5 s, "f12.5" a failed one.
    QTest::addColumn<QString>("steps");
    // The series that follows: the times of the points, "|" for a break between its neighbours.
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("steady polling") << "r0 r1 r2 r3" << "0 1 2 3";
    // The interval so far is 1 s and the gap 2.5 s: late, but still joined.
    QTest::newRow("a late reply within the slack") << "r0 r1 r2 r4.5" << "0 1 2 4.5";
    QTest::newRow("polling stopped for a minute") << "r0 r1 r2 r62" << "0 1 2 | 62";
    // Here the interval is 0.05 s, and a gap of 2.1 s breaks the line, although the row above
    // joins a longer one. The gap is judged against the pace of the polling.
    QTest::newRow("fast polling stopped for two seconds") << "r0 r0.05 r0.1 r2.2" << "0 0.05 0.1 | 2.2";
    QTest::newRow("a failure") << "r0 r1 f2 r3 r4" << "0 1 | 3 4";
    // Three failures together leave one break, yet all three remain in the list of failures.
    QTest::newRow("failures in a row break once") << "r0 f1 f2 f3 r4" << "0 | 4";
    QTest::newRow("failures before the first reading") << "f0 f1 r2 r3" << "| 2 3";
    QTest::newRow("single readings a minute apart") << "r0 r60 r120" << "0 60 120";
    // With two readings no interval is known to judge by, but an hour is too long to join in any
    // case, unlike the minute of the row above.
    QTest::newRow("single readings an hour apart") << "r0 r3600" << "0 | 3600";
    // The step from 3 to 40 is 37 times the interval before the failure and is joined
    // nevertheless, because the break made the series forget that interval.
    QTest::newRow("after a break no interval is known") << "r0 r1 f2 r3 r40 r41" << "0 1 | 3 40 41";
    // clang-format on
}

void TestDiagnostics::trendBreaksTheLine()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    TrendSeries series;
    QList<double> failed;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        // The first letter says what happened, and the rest of the word is the time in seconds.
        const double at = step.mid(1).toDouble();
        if (step.startsWith(QLatin1Char('r')))
            series.append(at, 30 + at, 20);
        else
            series.fail(at), failed << at;
    }
    QStringList got;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const double at = series.seconds()[std::size_t(i)];
        const bool isBreak = std::isnan(series.moisture()[std::size_t(i)]);
        // Both lines break at the same point, since one failed reply brings neither moisture nor
        // temperature.
        QCOMPARE(isBreak, bool(std::isnan(series.temperature()[std::size_t(i)])));
        got << (isBreak ? QStringLiteral("|") : QString::number(at));
        // A break needs a time of its own, strictly between its neighbours, because the plot
        // expects the points in rising order.
        if (isBreak && i > 0)
            QVERIFY(at > series.seconds()[std::size_t(i - 1)]);
        if (isBreak && i + 1 < series.size())
            QVERIFY(at < series.seconds()[std::size_t(i + 1)]);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    // The failures keep their exact times, whereas the break in the line may stand elsewhere
    // between the readings.
    QCOMPARE(QList<double>(series.failures().begin(), series.failures().end()), failed);
}

void TestDiagnostics::sharedGridHasWholeSteps_data()
{
    QTest::addColumn<QList<double>>("ranges"); // left low, left high, right low, right high
    QTest::newRow("moisture and temperature") << QList<double>{28.7, 36.2, 21.3, 22.9};
    // One axis covers 1 unit and the other 92, so the same number of steps needs very different
    // step sizes.
    QTest::newRow("a flat line and a wide one") << QList<double>{32.5, 33.5, -18.0, 74.0};
    QTest::newRow("below zero") << QList<double>{-3.2, -1.1, -40.0, -38.5};
    // Small differences on a large value test whether rounding errors creep into the steps.
    QTest::newRow("tiny ranges") << QList<double>{0.001, 0.0013, 1000.0, 1000.002};
}

void TestDiagnostics::sharedGridHasWholeSteps()
{
    QFETCH(QList<double>, ranges);
    // The ranges go in as the data have them. The grid widens each to round limits, which the
    // checks below verify axis by axis.
    const SharedGrid grid = sharedGrid(ranges[0], ranges[1], ranges[2], ranges[3], 5);
    // How many steps an axis has. It should be a whole number, but is left as a fraction here so
    // that the test can see how far off it is.
    const auto steps = [](const AxisScale &scale) {
        return (scale.upper - scale.lower) / scale.step;
    };
    for (const AxisScale &scale : {grid.left, grid.right}) {
        // A round step, the range in whole steps of it.
        const double mantissa = scale.step / std::pow(10.0, std::floor(std::log10(scale.step)));
        // Dividing by the power of ten below it leaves the leading figure: a step of 0.25 divided
        // by 0.1 is 2.5. The rounding to three decimals takes away binary noise before the
        // comparison.
        QVERIFY2(QList<double>({1, 2, 2.5, 5}).contains(std::round(mantissa * 1000) / 1000),
                 qPrintable(QString::number(scale.step)));
        QVERIFY(std::abs(std::round(steps(scale)) - steps(scale)) < 1e-6);
        // The lower end is itself a multiple of the step, so the labels on the axis are round
        // numbers.
        QVERIFY(std::abs(std::remainder(scale.lower, scale.step)) < scale.step * 1e-6);
    }
    const double count = std::round(steps(grid.left));
    // The same number of steps on both sides is what lets one set of grid lines serve both axes.
    QCOMPARE(std::round(steps(grid.right)), count);
    QVERIFY(count >= 3 && count <= 10);
    // No part of the data may be cut off by the rounding of the limits.
    QVERIFY(grid.left.lower <= ranges[0] && grid.left.upper >= ranges[1]);
    QVERIFY(grid.right.lower <= ranges[2] && grid.right.upper >= ranges[3]);
}

void TestDiagnostics::opensByShortcutAndMenus_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F12") << "F12";
    QTest::newRow("the background's menu") << "background";
    QTest::newRow("the observation frame's menu") << "二次开发命令观察窗口";
}

void TestDiagnostics::opensByShortcutAndMenus()
{
    QFETCH(QString, how);
    WindowFixture f;
    f.window->show();
    f.window->activateWindow();
    // A shortcut goes to the active window, so the test waits for the window system to make it so.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    if (how == QLatin1String("F12")) {
        QTest::keyClick(f.window.get(), Qt::Key_F12);
    } else {
        // The window itself stands for its background, unless a frame with the title wanted is
        // found.
        QWidget *target = f.window.get();
        for (QGroupBox *frame : f.window->findChildren<QGroupBox *>())
            if (frame->title() == how)
                target = frame;
        // Without this check, a frame whose title had changed would silently turn the case into
        // the one of the background.
        QVERIFY(how == QLatin1String("background") || target != f.window.get());
        // Arranged before the event is sent, because the menu runs an event loop of its own and
        // the call does not return until it is closed.
        chooseFromNextMenu(QStringLiteral("通信诊断"));
        const QPoint at(2, 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &click);
    }
    // The window may be created a little after the key or the menu, so the test tries until it is
    // there and visible.
    QTRY_VERIFY(f.window->diagnosticsWindow() && f.window->diagnosticsWindow()->isVisible());
    QCOMPARE(f.window->diagnosticsWindow()->windowTitle(), QStringLiteral("通信诊断"));
    // A window of its own: the main window keeps its place and size.
    QVERIFY(f.window->diagnosticsWindow()->isWindow());
    // The size is given in twips and converted by the same function the program uses, so it holds
    // at other resolutions too.
    QCOMPARE(f.window->size(), QSize(twipsToPixels(16008), twipsToPixels(11784)));
}

void TestDiagnostics::keepsRowsWhileClosedFiltersCopiesSaves()
{
    WindowFixture f;
    int answered = 0;
    // The first request is answered, the second not.
    ScriptedSensor sensor(
        f.pty, [&](const QByteArray &) { return answered++ == 0 ? kMeasured : QByteArray(); });
    const TrafficLog &log = logOf(f);
    f.click(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    f.click(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 2; }));
    // A loaded machine may hold the test up past the time-out, which is a row of its own, after
    // the request it held up.
    const int stalls = int(log.counts().of(Verdict::Stall));

    // Opened only now, after both exchanges: the rows it shows were logged while there was no
    // window.
    f.window->openDiagnostics();
    LogPage *page = f.window->diagnosticsWindow()->logPage();
    QTableView *table = page->table();
    // The port's opening, then the two exchanges.
    QCOMPARE(table->model()->rowCount(), 4 + stalls);
    // The counters are refreshed with a delay. Once this one is right, the next can be checked
    // without waiting.
    QTRY_VERIFY(counterTexts(*page).contains(QStringLiteral("交换 2")));
    QVERIFY(counterTexts(*page).contains(QStringLiteral("超时 1")));

    // Chooses an entry of the filter by its text and returns how many rows are left.
    const auto show = [&](const QString &choice) {
        page->verdictChoice()->setCurrentIndex(page->verdictChoice()->findText(choice));
        return table->model()->rowCount();
    };
    QCOMPARE(show(QStringLiteral("超时")), 1);
    QCOMPARE(table->model()->index(0, int(LogColumn::Verdict)).data().toString(),
             QStringLiteral("超时"));
    // One failed request, and no more: neither the port's opening nor a stall row counts among the
    // failures.
    QCOMPARE(show(QStringLiteral("全部故障")), 1);
    // The request and the reply of the first exchange. The port's opening has no such verdict.
    QCOMPARE(show(QStringLiteral("正常")), 2);
    QCOMPARE(show(QStringLiteral("全部")), 4 + stalls);

    // The copy shortcut reaches the table only if its window is active and the table has the
    // focus.
    f.window->diagnosticsWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window->diagnosticsWindow()));
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines =
        QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4 + stalls);
    // The time in front is left out, as it differs from run to run. The tab at the end belongs to
    // the latency, which is empty for a request.
    QCOMPARE(
        lines[1].section(QLatin1Char('\t'), 1),
        QStringLiteral("发送\t01 03 00 00 00 02 C4 0B\t正常\t读 站1 寄存器0–1（水分、温度）\t"));
    // Four columns from the direction on; the latency after them is measured and cannot be
    // foretold.
    QCOMPARE(lines[2].section(QLatin1Char('\t'), 1, 4),
             QStringLiteral("接收\t01 03 04 0D 05 08 BA 6E ED\t正常\t水分 33.33 %，温度 22.34 ℃"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("通信记录.csv"));
    // The answer has to be waiting before the click, because the dialog keeps control until it is
    // closed.
    answerNextFileDialog(path);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveCsv")), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The byte order mark tells spreadsheet programs that the file is UTF-8, without which the
    // Chinese text could be misread.
    QVERIFY(saved.startsWith(Utf8Bom));
    // The size of the array includes its closing zero, so one is taken off to skip just the mark.
    const QStringList csv = QString::fromUtf8(saved.sliced(qsizetype(sizeof Utf8Bom) - 1))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header and one line for each row of the table.
    QCOMPARE(csv.size(), 5 + stalls);
    QCOMPARE(csv[0], QStringLiteral("时间,方向,字节,判定,含义,延迟(ms)"));
    static const QRegularExpression isoWithOffset(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,"));
    QVERIFY2(isoWithOffset.match(csv[4]).hasMatch(), qPrintable(csv[4]));
    QVERIFY(csv[4].endsWith(
        QStringLiteral(",发送,01 03 00 00 00 02 C4 0B,超时,读 站1 寄存器0–1（水分、温度）,")));
    QVERIFY(f.messages.shown.isEmpty());
}

// At the size the window opens with: every column but the meaning as wide as what it shows, the
// latency in view without scrolling, and every counter whole on its line.
void TestDiagnostics::logFitsTheWindowsDefaultSize()
{
    WindowFixture f;
    int answered = 0;
    // The second reply has a wrong CRC because its verdict spells out four bytes, which makes the
    // column wide.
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
    // Sizes and positions are settled only when the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(diagnostics));
    LogPage *page = diagnostics->logPage();
    QTableView *table = page->table();
    // The port's opening, then a request and a reply for each exchange.
    QTRY_COMPARE(table->model()->rowCount(), 5);

    const QRect viewport = table->viewport()->rect();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex latency = table->model()->index(row, int(LogColumn::Latency));
        // The whole cell must lie inside the visible area, so it is neither cut off at the side
        // nor below the edge.
        QVERIFY2(viewport.contains(table->visualRect(latency)), qPrintable(QString::number(row)));
        for (const LogColumn column : {LogColumn::Time, LogColumn::Direction, LogColumn::Bytes,
                                       LogColumn::Verdict, LogColumn::Latency}) {
            const QString shown = table->model()->index(row, int(column)).data().toString();
            // The column must be wider than the text, not just equal, as a cell needs some margin
            // around it.
            QVERIFY2(table->fontMetrics().horizontalAdvance(shown) <
                         table->columnWidth(int(column)),
                     qPrintable(shown));
        }
    }
    QVERIFY(counterTexts(*page).contains(QStringLiteral("CRC错误 1")));
    for (const QLabel *counter : page->counters()) {
        QVERIFY(!counter->wordWrap());
        // A label narrower than its size hint would cut off its text.
        QVERIFY2(counter->width() >= counter->sizeHint().width(), qPrintable(counter->text()));
        // The label may be inside another widget, so its position is first converted to the page's
        // coordinates.
        const QRect placed(counter->mapTo(page, QPoint()), counter->size());
        QVERIFY2(page->rect().contains(placed), qPrintable(counter->text()));
    }
}

void TestDiagnostics::unwritableCsvIsReported()
{
    WindowFixture f;
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    LogPage *page = diagnostics->logPage();
    // The folder does not exist, so saving fails in a way that does not depend on the rights of
    // the user who runs the test.
    answerNextFileDialog(QStringLiteral("/nonexistent-folder/通信记录.csv"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveCsv")), Qt::LeftButton);
    QTRY_VERIFY(!diagnostics->notice()->text().isEmpty());
    const QString text = diagnostics->notice()->text();
    QVERIFY2(text.contains(QStringLiteral("通信记录未能保存。/nonexistent-folder/通信记录.csv：")),
             qPrintable(text));
    // The failure is told in the diagnostics window's own line and must not open a box of the main
    // window.
    QVERIFY(f.messages.shown.isEmpty());
}

// A full disk: the file there before is kept, and the news tells why.
void TestDiagnostics::exportOnAFullDiskKeepsTheOldFile_data()
{
    // The file's ending chooses both the button to press and the format written, so one test
    // covers three ways of saving.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");
    QTest::newRow("the log as CSV") << "通信记录.csv"
                                    << "通信记录未能保存。";
    QTest::newRow("the report as HTML") << "服务报告.html"
                                        << "服务报告未能保存。";
    QTest::newRow("the report as PDF") << "服务报告.pdf"
                                       << "服务报告未能保存。";
}

void TestDiagnostics::exportOnAFullDiskKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    FullFileSystem disk;
    // Mounting a small file system needs rights that not every machine gives. The test is then
    // skipped with the reason, not failed.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.filePath(name);
    const QByteArray before = "yesterday's export";
    {
        // The block ends here so that the file is closed, and its content on the disk, before the
        // rest of the space is filled.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
    }
    // From now on nothing can be written, so an export that emptied the old file first would lose
    // it.
    QVERIFY(disk.fill());

    WindowFixture f;
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    // Two answers wait at the same time. The one for the message box ignores the file dialog,
    // since the cast gives null for it, and acts when the question appears on top.
    answerNextFileDialog(path);
    // The dialog asks whether to replace the file there.
    whenUp([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
           [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    // The button for the CSV is on the log page, while the one for the report is looked for in the
    // whole window.
    QPushButton *button =
        name.endsWith(QLatin1String(".csv"))
            ? diagnostics->logPage()->findChild<QPushButton *>(QStringLiteral("saveCsv"))
            : diagnostics->findChild<QPushButton *>(QStringLiteral("exportReport"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!diagnostics->notice()->text().isEmpty());
    const QString text = diagnostics->notice()->text();
    // What failed, the path and the reason must stand together in this order.
    QVERIFY2(text.contains(told + path + QStringLiteral("：磁盘空间不足")), qPrintable(text));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The old content is complete, which it can be only if the new one was not written over it.
    QCOMPARE(kept.readAll(), before);
}

void TestDiagnostics::fileDialogIsChinese()
{
    WindowFixture f;
    f.window->openDiagnostics();
    LogPage *page = f.window->diagnosticsWindow()->logPage();
    QStringList labels;
    whenUp([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
           [&labels](QFileDialog *dialog) {
               // The names of the labels in Qt's own dialog, not in the program's code. Their
               // texts come from Qt's translations, which have to be installed as well.
               for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                   labels << dialog->findChild<QLabel *>(QLatin1String(name))->text();
               dialog->reject();
           });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveCsv")), Qt::LeftButton);
    // Looked at directly after the click: the dialog runs inside it and has been closed by then.
    // Three labels show that the dialog did open.
    QCOMPARE(labels.size(), 3);
    // Any Chinese character will do, so the test does not depend on the exact wording of Qt's
    // translation.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const QString &label : labels)
        QVERIFY2(label.contains(han), qPrintable(label));
}

// A lost device is told as what it is, an adapter gone, in Chinese: not in the words of the last
// call on the dead line ("Inappropriate ioctl for device"), which point at a fault not there.
void TestDiagnostics::lostDeviceIsToldInChinese()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    // The request is on its way when the far end disappears, so the loss falls into an open
    // exchange.
    f.click(Action::MeasureOnce);
    f.pty.closeMaster();
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::DeviceLost) == 1; }));
    qint64 lost = -1;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).verdict == Verdict::DeviceLost)
            lost = seq;
    // A row without bytes uses that column for the message, here with the port's name and the
    // device behind it.
    QCOMPARE(text(log, lost, LogColumn::Bytes),
             QStringLiteral("串口COM4（%1）未连接，请确定转换器是否已插好，插好后自动恢复通信")
                 .arg(f.pty.slavePath()));
}

// The news that recording did not start stands in the diagnostics window's status line; no box
// of the main window opens, and polling goes on while the news is shown.
void TestDiagnostics::recordingThatCannotStartLeavesPollingGoing()
{
    WindowFixture f;
    f.messages.modal = true;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return kMeasured; });
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    TrendPage *page = diagnostics->trendPage();
    diagnostics->pages()->setCurrentWidget(page);
    // Polling every 50 ms makes a pause noticeable within a short test.
    f.setText(Field::PollInterval, QStringLiteral("50"));
    f.click(Action::StartPolling);
    // Two requests show that polling is running by itself before the recording is tried.
    QTRY_VERIFY(sensor.requests.size() >= 2);

    const QString path = QStringLiteral("/nonexistent-folder/测量记录.csv");
    answerNextFileDialog(path);
    QTest::mouseClick(page->recordButton(), Qt::LeftButton);
    QTRY_VERIFY(!diagnostics->notice()->text().isEmpty());
    QVERIFY2(diagnostics->notice()->text().contains(QStringLiteral("无法开始记录。") + path),
             qPrintable(diagnostics->notice()->text()));
    QVERIFY(!f.window->diagnostics().recorder().isRecording());
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join(u'\n')));
    // Counted after the news has appeared. Three more requests then prove that polling went on
    // while it was shown.
    const qsizetype before = sensor.requests.size();
    QTRY_VERIFY(sensor.requests.size() >= before + 3);
    f.click(Action::StopPolling);
}

void TestDiagnostics::recordingBeginsOrContinuesAFile_data()
{
    // The first line of a recording, by which an existing file is recognised as one that can be
    // continued.
    const QByteArray header = QStringLiteral("时间,水分(%),温度(℃),判定\r\n").toUtf8();
    const QByteArray row =
        QStringLiteral("2026-12-16T10:31:07.123+08:00,33.33,22.34,正常").toUtf8();
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QByteArray>("start");  // what the file begins with once the recording ran
    QTest::addColumn<bool>("continued");
    // clang-format off
    QTest::newRow("no file") << QByteArray() << Utf8Bom + header << false;
    // This value is empty but not null, so the test creates a file of no length. It is treated
    // like a new one and gets the mark and the header.
    QTest::newRow("an empty file") << QByteArray("") << Utf8Bom + header << false;
    QTest::newRow("a recording with a byte order mark") << Utf8Bom + header + row + "\r\n" << Utf8Bom + header + row + "\r\n" << true;
    // The mark is not added afterwards: at this point it would stand in the middle of the file.
    QTest::newRow("a recording without one") << header + row + "\r\n" << header + row + "\r\n" << true;
    // The last row stops in the middle, as after a crash. The line is ended first, so that the
    // next row does not run on from the broken one.
    QTest::newRow("a recording cut short") << Utf8Bom + header + row.first(20) << Utf8Bom + header + row.first(20) + "\r\n" << true;
    // clang-format on
}

void TestDiagnostics::recordingBeginsOrContinuesAFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, start);
    QFETCH(bool, continued);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("测量记录.csv"));
    // Null means no file at all; an empty value still creates one.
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
    const Recorder &recorder = f.window->diagnostics().recorder();
    QTRY_VERIFY(recorder.isRecording());
    const QString how = continued ? QStringLiteral("接着原有记录写") : QStringLiteral("新文件");
    const QString file = QDir::toNativeSeparators(path);
    // The header and the row that marks a continuation are not measurements, so the count begins
    // at 0 in either case.
    QCOMPARE(page->recordingStatus()->text(),
             QStringLiteral("正在记录到 %1（%2），已写 0 行").arg(file, how));
    for (int n = 1; n <= 2; ++n) {
        f.click(Action::MeasureOnce);
        // The number rises once the reply has been received and written, so each measurement is
        // finished before the next begins.
        QTRY_COMPARE(recorder.rows(), n);
    }
    QCOMPARE(page->recordingStatus()->text(),
             QStringLiteral("正在记录到 %1（%2），已写 2 行").arg(file, how));
    // The same button starts and stops the recording.
    QTest::mouseClick(page->recordButton(), Qt::LeftButton);
    QCOMPARE(page->recordingStatus()->text(),
             QStringLiteral("记录已停止：%1（%2），写了 2 行").arg(file, how));

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The earlier recording stays as it was, with or without its mark, and no mark follows.
    QVERIFY2(bytes.startsWith(start), bytes.constData());
    // A second mark in the middle of the file would show up as a stray character in the first
    // column.
    QCOMPARE(bytes.count(Utf8Bom), start.startsWith(Utf8Bom) ? 1 : 0);
    QStringList rows = QString::fromUtf8(bytes.sliced(start.size())).split(QStringLiteral("\r\n"));
    // The text after the last line end is empty, which shows that the final row was completed.
    QCOMPARE(rows.takeLast(), QString());
    // Where a recording goes on, a row of its own tells when, with no values a spreadsheet would
    // draw across the gap.
    static const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,"));
    if (continued) {
        // Taken out of the list here, so that the checks below see the measured rows alone,
        // whether the file was new or continued.
        const QString mark = rows.takeFirst();
        QVERIFY2(time.match(mark).hasMatch() && mark.endsWith(QStringLiteral(",,,继续记录")),
                 qPrintable(mark));
    }
    QCOMPARE(rows.size(), 2);
    for (const QString &row : rows)
        QVERIFY2(time.match(row).hasMatch() && row.endsWith(QStringLiteral(",33.33,22.34,正常")),
                 qPrintable(row));
}

void TestDiagnostics::trendFollowsPansAndReturns()
{
    WindowFixture f;
    // Rises with each reply, so that the points drawn differ from one another.
    std::uint16_t moisture = 3000;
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
        // The series may still be empty when this is first called; 0 then stands for no point.
        const auto data = plot->graph(0)->data();
        return data->isEmpty() ? 0.0 : (data->constEnd() - 1)->key;
    };
    QTRY_VERIFY(plot->graph(0)->dataCount() >= 5);
    // New points keep coming while the test looks, so it tries until the axis and the line agree.
    QTRY_COMPARE(plot->xAxis->range().upper, newestDrawn());
    // The button leads back to the newest point and has no use while the plot is following.
    QVERIFY(!page->followButton()->isEnabled());

    // The wheel zooms the time axis and stops following: newer points stay out of view.
    QWheelEvent wheel(QPointF(plot->width() / 2, plot->height() / 2),
                      plot->mapToGlobal(QPointF(plot->width() / 2, plot->height() / 2)), {},
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    QVERIFY(page->followButton()->isEnabled());
    const double zoomedTo = plot->xAxis->range().upper;
    const qsizetype points = f.window->diagnostics().trend().size();
    // Waits for three new points in the series, not in the picture, since the picture is meant to
    // stand still now.
    QTRY_VERIFY(f.window->diagnostics().trend().size() >= points + 3);
    // The right end of the axis has not moved although there are newer points.
    QCOMPARE(plot->xAxis->range().upper, zoomedTo);

    QTest::mouseClick(page->followButton(), Qt::LeftButton);
    QVERIFY(!page->followButton()->isEnabled());
    // After the click the axis reaches the newest reading again, including those that came while
    // it stood still.
    QTRY_COMPARE(plot->xAxis->range().upper, f.window->diagnostics().trend().seconds().back());
    f.click(Action::StopPolling);
}

void TestDiagnostics::trendShowsFailuresOnOneGrid()
{
    WindowFixture f;
    int request = 0;
    // The fourth measurement gets no reply.
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        // Numbered from 0, so the fourth request has the number 3. The values rise unevenly, so
        // the two axes do not get convenient limits by chance.
        const int n = request++;
        return n == 3 ? QByteArray()
                      : readReply(1, {std::uint16_t(3000 + 97 * n), std::uint16_t(2000 + 13 * n)});
    });
    const TrafficLog &log = logOf(f);
    for (int n = 1; n <= 7; ++n) {
        f.click(Action::MeasureOnce);
        // The request without a reply ends with its time-out, and the next is sent only after
        // that.
        QVERIFY(runUntil([&] { return log.counts().exchanges == n && !log.awaitsReply(); }));
    }
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    diagnostics->pages()->setCurrentWidget(diagnostics->trendPage());
    QCustomPlot *plot = diagnostics->trendPage()->plot()->findChild<QCustomPlot *>();
    QVERIFY(plot);
    // Six readings and the break, which is a point of its own without a value.
    QTRY_COMPARE(plot->graph(0)->dataCount(), 7);

    // The line breaks where the reply failed, and a mark on the time axis tells when.
    const auto line = plot->graph(0)->data();
    // The break stands at the place of the failed measurement, and the points around it have
    // values.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(std::isnan(line->at(i)->value), i == 3);
    QCOMPARE(plot->graph(2)->dataCount(), 1);
    const double failedAt = plot->graph(2)->data()->at(0)->key;
    // The mark and the break share one time, so the mark sits below the gap it explains.
    QCOMPARE(failedAt, line->at(3)->key);
    QVERIFY(line->at(2)->key <= failedAt && failedAt <= line->at(4)->key);
    QVERIFY(failedAt >= plot->xAxis->range().lower && failedAt <= plot->xAxis->range().upper);

    // Every tick of the temperature axis sits on a grid line of the moisture axis.
    const QList<double> left = plot->yAxis->tickVector();
    const QList<double> right = plot->yAxis2->tickVector();
    QVERIFY(left.size() >= 3);
    // Equal numbers of ticks, so they can be compared in pairs.
    QCOMPARE(right.size(), left.size());
    for (qsizetype i = 0; i < left.size(); ++i)
        QVERIFY(std::abs(plot->yAxis->coordToPixel(left[i]) -
                         plot->yAxis2->coordToPixel(right[i])) < 0.5);
}

void TestDiagnostics::timeLabelsSuitTheSpan_data()
{
    // The span in seconds, then a pattern for the labels: short spans need milliseconds, long ones
    // the date.
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("label");
    QTest::newRow("two seconds") << 2.0 << "^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$";
    QTest::newRow("ten seconds") << 10.0 << "^\\d\\d:\\d\\d:\\d\\d$";
    QTest::newRow("a minute") << 60.0 << "^\\d\\d:\\d\\d:\\d\\d$";
    // At ten minutes both forms are right, depending on the step the axis chooses, so the seconds
    // may be missing.
    QTest::newRow("ten minutes") << 600.0 << "^\\d\\d:\\d\\d(:\\d\\d)?$";
    QTest::newRow("three hours") << 3 * 3600.0 << "^\\d\\d:\\d\\d$";
    QTest::newRow("three days") << 3 * 86400.0 << "^\\d\\d-\\d\\d \\d\\d:\\d\\d$";
    QTest::newRow("a month") << 30 * 86400.0 << "^\\d{4}-\\d\\d-\\d\\d$";
}

void TestDiagnostics::timeLabelsSuitTheSpan()
{
    QFETCH(double, span);
    QFETCH(QString, label);
    WindowFixture f;
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    diagnostics->pages()->setCurrentWidget(diagnostics->trendPage());
    QCustomPlot *plot = diagnostics->trendPage()->plot()->findChild<QCustomPlot *>();
    QVERIFY(plot);
    // A fixed moment that is not a round time, so the ticks do not fall on the edge of the range
    // by accident.
    const double start =
        double(QDateTime(QDate(2026, 12, 16), QTime(10, 31, 7)).toSecsSinceEpoch());
    plot->xAxis->setRange(start, start + span);
    // The ticks and their labels are worked out during drawing; without it the old ones would be
    // read.
    plot->replot();
    const QList<QString> labels = plot->xAxis->tickVectorLabels();
    // A loop over no labels would pass without checking anything.
    QVERIFY(labels.size() >= 2);
    const QRegularExpression pattern(label);
    for (const QString &text : labels)
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(labels.join(QLatin1Char(' '))));
}

void TestDiagnostics::portsShowLinksAndLastFailure()
{
    WindowFixture f;
    // COM5 leads to a plain file, which no serial line opens.
    const QString notALine = f.sandbox.folder() + QStringLiteral("/not-a-line");
    // Opening it for writing creates the file, which is all it is needed for.
    QFile plain(notALine);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    f.sandbox.linkPort(5, notALine);
    QComboBox *ports = f.window->list(Choice::Port);
    // The entries count from 0, so index 3 is COM4. The key then moves to COM5 the way an operator
    // would.
    ports->setCurrentIndex(3);
    QTest::keyClick(ports, Qt::Key_Down);
    // The old port was closed before the new one was tried, so after the refusal none is open.
    QVERIFY(!f.window->line().isOpen());

    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    PortsPage *page = diagnostics->portsPage();
    diagnostics->pages()->setCurrentWidget(page);
    const QTableWidget *table = page->ports();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("COM4"));
    // Compared as canonical paths, because the port's name is a link and the page shows where it
    // finally leads.
    QCOMPARE(table->item(0, 1)->text(), QFileInfo(f.pty.slavePath()).canonicalFilePath());
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("COM5"));
    QCOMPARE(table->item(1, 1)->text(), QFileInfo(notALine).canonicalFilePath());
    // The text names the device tried. The reason after it comes from the system and is not
    // compared.
    QVERIFY2(
        page->lastFailure()->text().startsWith(QStringLiteral("上次串口打开失败：") + notALine),
        qPrintable(page->lastFailure()->text()));
}

namespace {

// Text as an input method commits it once the operator has picked the characters.
void typeChinese(QWidget *field, const QString &text)
{
    // The text goes in at the cursor and does not replace what is there. No editingFinished signal
    // follows, so a test that needs the saving triggers it itself.
    field->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// The report the export button writes to the path, the dialog answered with it, or with what is
// typed in the type chosen.
QByteArray exportedReport(DiagnosticsWindow *diagnostics, const QString &path,
                          const QString &typed = {}, const QString &type = {},
                          QString *nameForType = nullptr)
{
    // The path to read and the text typed differ when the dialog is to add the ending itself.
    answerNextFileDialog(typed.isEmpty() ? path : typed, type, nameForType);
    QTest::mouseClick(diagnostics->findChild<QPushButton *>(QStringLiteral("exportReport")),
                      Qt::LeftButton);
    QFile file(path);
    // Waits for the file to appear. If it does not, or cannot be opened, the result is empty, and
    // the caller's check on the content fails.
    if (!QTest::qWaitFor([&] { return file.exists(); }) || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The text of a PDF file as poppler reads it; nothing where poppler-utils is not installed.
std::optional<QString> pdfText(const QString &path)
{
    // Looked up on the search path, so the caller can tell a missing tool from a PDF without text.
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (reader.isEmpty())
        return std::nullopt;
    QProcess process;
    // The dash at the end sends the text to standard output instead of a file.
    process.start(reader,
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Copied or searched, the PDF's text is the characters it shows: the ideographs, not the CJK
// radicals that share their glyphs, and letters, not the ligatures that join them.
void TestDiagnostics::reportPdfTextIsWhatItShows_data()
{
    QTest::addColumn<QString>("shown");
    // Some of these characters have a twin among the radicals with the same shape. A PDF can look
    // right and yet yield the wrong one when copied.
    QTest::newRow("Chinese") << QStringLiteral("土壤水分温度 最高 大 长 门 马 车 见");
    // Words with ff, fi, fl and ffi, which fonts like to join into one glyph.
    QTest::newRow("English") << QStringLiteral("office affine fine flow float");
}

void TestDiagnostics::reportPdfTextIsWhatItShows()
{
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("report.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reportPdf(
        QStringLiteral("<html><body><h1>%1</h1><p>%1</p></body></html>").arg(shown).toUtf8()));
    // Closed at once, so that the other program finds the complete file.
    file.close();
    const auto text = pdfText(file.fileName());
    if (!text)
        QSKIP("pdftotext is not installed");
    // The heading and the paragraph hold the same text, so it is tested in two sizes and weights.
    // The further lines are ignored.
    QCOMPARE(text->split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 2),
             (QStringList{shown, shown}));
}

void TestDiagnostics::reportTellsTheSession()
{
    QTemporaryDir folder;
    // Kept by pointer so that the window can be taken down and built again further on, over the
    // same settings folder.
    auto f = std::make_unique<WindowFixture>();
    int request = 0;
    // The third measurement gets no reply.
    const QList<QList<std::uint16_t>> replies = {{3000, 2100}, {3500, 1950}, {}, {3250, 2000}};
    ScriptedSensor sensor(f->pty, [&](const QByteArray &) {
        // Beyond the end of the list this gives an empty one, which counts as no reply, the same
        // as the third entry.
        const QList<std::uint16_t> values = replies.value(request++);
        return values.isEmpty() ? QByteArray() : readReply(1, values);
    });
    const TrafficLog &log = logOf(*f);
    for (int n = 1; n <= 4; ++n) {
        f->click(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return log.counts().exchanges == n && !log.awaitsReply(); }));
    }
    f->window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f->window->diagnosticsWindow();
    ReportFields *fields = diagnostics->reportFields();
    typeChinese(fields->customer(), QStringLiteral("华北农场"));
    typeChinese(fields->site(), QStringLiteral("3号温室"));
    typeChinese(fields->technician(), QStringLiteral("王工"));

    const QString html = QString::fromUtf8(
        exportedReport(diagnostics, folder.filePath(QStringLiteral("服务报告.html"))));
    // Worked out with the program's own function for a read of two registers, so the test follows
    // if the rule for the time-out changes.
    const qint64 timeOut =
        modbus::replyTimeout(sealedFrame(readRegistersHead(1, 0, 2)), 9600).count();
    // Three good measurements of four make 75.0 %. The moistures 30, 35 and 32.5 give the lowest
    // and highest, and the last line is the latest. The failed one counts in the rate but not in
    // the extremes.
    const QStringList told = {
        QStringLiteral("<td>客户</td><td>华北农场</td>"),
        QStringLiteral("<td>现场</td><td>3号温室</td>"),
        QStringLiteral("<td>技术员</td><td>王工</td>"),
        QStringLiteral("<td>时区</td><td>%1（UTC")
            .arg(QString::fromUtf8(QTimeZone::systemTimeZoneId())),
        QStringLiteral("<td>轮询间隔</td><td>1000 ms</td>"),
        QStringLiteral("<td>应答超时</td><td>%1 ms（测量读 2 个寄存器，9600 bit/s）</td>")
            .arg(timeOut),
        QStringLiteral("<th>测量（共 3 次正常）</th><th>水分(%)</th><th>温度(℃)</th>"),
        QStringLiteral("</td><td>32.50</td><td>20.00</td></tr>"),
        QStringLiteral("<td>最低</td><td>30.00</td><td>19.50</td>"),
        QStringLiteral("<td>最高</td><td>35.00</td><td>21.00</td>"),
        QStringLiteral("<td>成功率</td><td>75.0 %（3 / 4 次交换正常）</td>"),
        QStringLiteral("<td>计数起点</td><td>%1</td>")
            .arg(QDateTime::fromMSecsSinceEpoch(log.wallMsecs(0))
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        QStringLiteral("<h2>温度两点法校准</h2>\n<p>未校准</p>"),
        QStringLiteral("<p>未读参数</p>")};
    for (const QString &text : told)
        QVERIFY2(html.contains(text), qPrintable(text));
    // The time of the latest measurement is not known beforehand, so its form is checked together
    // with the value.
    QVERIFY(html.contains(QRegularExpression(
        QStringLiteral("<td>最新 \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d</td><td>32.50</td>"))));

    // The same report as a PDF, chosen by its type in the same dialog: the name takes its ending.
    QString nameForPdf;
    const QString pdfPath = folder.filePath(QStringLiteral("服务报告.pdf"));
    // The name is typed without an ending and the PDF type chosen, while the file is looked for
    // with the ending .pdf.
    const QByteArray pdf =
        exportedReport(diagnostics, pdfPath, folder.filePath(QStringLiteral("服务报告")),
                       QStringLiteral("PDF"), &nameForPdf);
    QVERIFY2(nameForPdf.endsWith(QLatin1String(".pdf")), qPrintable(nameForPdf));
    QVERIFY(pdf.startsWith("%PDF-"));
    // A rough lower limit that tells a filled document from an empty page.
    QVERIFY(pdf.size() > 10000);
    // Where the tool is missing, this part is passed over and the rest of the test still counts.
    if (const auto text = pdfText(pdfPath)) {
        for (const QString &words :
             {QStringLiteral("HV7140K 土壤水分温度传感器 服务报告"), QStringLiteral("华北农场"),
              QStringLiteral("王工"), QStringLiteral("未校准"), QStringLiteral("75.0 %")})
            QVERIFY2(text->contains(words), qPrintable(words + QLatin1Char('\n') + *text));
    }

    // The fields are there again in the next run, from the settings folder.
    f->window.reset();
    // The fields are on the disk by the time the window has been destroyed.
    QVERIFY(QFile::exists(f->sandbox.folder() + QStringLiteral("/report.json")));
    // A new window over the same folder stands in for the next start of the program.
    f->window = std::make_unique<MainWindow>(f->messages);
    f->window->openDiagnostics();
    ReportFields *again = f->window->diagnosticsWindow()->reportFields();
    QCOMPARE(again->customer()->text(), QStringLiteral("华北农场"));
    QCOMPARE(again->site()->text(), QStringLiteral("3号温室"));
    QCOMPARE(again->technician()->text(), QStringLiteral("王工"));
}

void TestDiagnostics::reportSaysWhatWasNotDone_data()
{
    QTest::addColumn<QString>("lowReading");
    QTest::addColumn<QString>("highReading");
    QTest::addColumn<QString>("calibration");
    // clang-format off
    QTest::newRow("no point read") << "0" << "0" << "<p>未校准</p>\n";
    QTest::newRow("the low point only") << "100.39" << "0" << "<p>未完成：未读高温点阻值 RB</p>\n";
    QTest::newRow("the high point only") << "0" << "123.24" << "<p>未完成：未读低温点阻值 RA</p>\n";
    // The result depends on the formula, so only its beginning is expected here.
    QTest::newRow("both points") << "100.39" << "138.9" << "<td>计算结果</td><td>LA = ";
    // Resistance rises with temperature, so a high point that reads lower than the low point
    // cannot be right, and the report says so instead of giving numbers.
    QTest::newRow("both points, falling") << "138.9" << "100.39" << "<td>计算结果</td><td>无法计算：高温点读数 RB 不大于低温点读数 RA</td>";
    // clang-format on
}

void TestDiagnostics::reportSaysWhatWasNotDone()
{
    QFETCH(QString, lowReading);
    QFETCH(QString, highReading);
    QFETCH(QString, calibration);
    QTemporaryDir folder;
    WindowFixture f;
    // Put straight into the fields, as no sensor is needed to test the wording of the report.
    f.setText(Field::LowReading, lowReading);
    f.setText(Field::HighReading, highReading);
    f.window->openDiagnostics();
    const QString html = QString::fromUtf8(exportedReport(
        f.window->diagnosticsWindow(), folder.filePath(QStringLiteral("服务报告.html"))));
    // Cuts out the text between this heading and the next one, so that a match elsewhere in the
    // report does not count.
    const QString section = html.section(QStringLiteral("<h2>温度两点法校准</h2>\n"), 1)
                                .section(QStringLiteral("<h2>"), 0, 0);
    QVERIFY2(section.contains(calibration), qPrintable(section));
    // A calibration not done is told in those words alone.
    QCOMPARE(section.contains(QStringLiteral("<table>")),
             !calibration.startsWith(QStringLiteral("<p>")));
    // No request went over the line: each section says so in a few words.
    for (const QString &text :
         {QStringLiteral("<p>无测量</p>"), QStringLiteral("<p>未读参数</p>"),
          QStringLiteral("<p>无通信（自 "), QStringLiteral("<td>客户</td><td>未填写</td>")})
        QVERIFY2(html.contains(text), qPrintable(text));
}

// What the port did, each a row of its own: opened at start-up, closed and refused as another
// port is chosen, and the request that found it closed. The exchanges' counters stay as they are,
// and the 端口 page marks the port in use while it is.
void TestDiagnostics::portEventsAreRowsOfTheirOwn()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    PortsPage *page = diagnostics->portsPage();
    diagnostics->pages()->setCurrentWidget(page);
    // The words in brackets and the bold type mark the port in use. Both are checked before the
    // change, so that their absence later means something.
    QCOMPARE(page->ports()->item(0, 0)->text(), QStringLiteral("COM4（使用中）"));
    QVERIFY(page->ports()->item(0, 0)->font().bold());

    // COM5 leads to a plain file, which no serial line opens.
    const QString notALine = f.sandbox.folder() + QStringLiteral("/not-a-line");
    QFile plain(notALine);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    f.sandbox.linkPort(5, notALine);
    // Remembered before the change, since the line's device is a different one, or none,
    // afterwards.
    const QString com4 = QStringLiteral("COM4（%1）").arg(f.window->line().device());
    QComboBox *ports = f.window->list(Choice::Port);
    ports->setCurrentIndex(3);
    QTest::keyClick(ports, Qt::Key_Down);
    QCOMPARE(page->ports()->item(0, 0)->text(), QStringLiteral("COM4"));
    // The line is closed now, so the request cannot leave and becomes a row of the port instead of
    // an exchange.
    f.click(Action::MeasureOnce);

    QList<QStringList> rows;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction == Direction::Port)
            rows.append({text(log, seq, LogColumn::Direction), text(log, seq, LogColumn::Bytes),
                         text(log, seq, LogColumn::Verdict), text(log, seq, LogColumn::Meaning),
                         text(log, seq, LogColumn::Latency)});
    // Opened, closed, refused, not sent: one row for each event, in this order.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], (QStringList{"端口", com4, "已打开", "", ""}));
    QCOMPARE(rows[1], (QStringList{"端口", com4, "已关闭", "", ""}));
    // Begins with the path of the file and says that it is no serial port. The words between are
    // left open.
    QVERIFY2(rows[2][1].startsWith(notALine) && rows[2][1].contains(QStringLiteral("不是串口")),
             qPrintable(rows[2][1]));
    QCOMPARE(rows[2][2], QStringLiteral("打开失败"));
    // The bytes of the request are shown although they did not go out, so the reader sees what was
    // attempted.
    QCOMPARE(rows[3], (QStringList{"端口", "01 03 00 00 00 02 C4 0B", "未发送",
                                   "串口未打开：读 站1 寄存器0–1（水分、温度）", ""}));
    // A request that was not sent is no exchange, so it lowers neither the success rate nor adds a
    // latency.
    QCOMPARE(log.counts().exchanges, 0);
    QCOMPARE(log.counts().latency.count(), 0);
    QCOMPARE(log.counts().of(Verdict::OpenRefused), 1);
    QCOMPARE(log.counts().of(Verdict::SendRefused), 1);
    // The window tells the operator as it always has.
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
}

// The report says who made the program that wrote it, as the window's footer does; a build
// nobody branded names the project and gives no telephone number.
void TestDiagnostics::reportNamesTheMaker()
{
    WindowFixture f;
    // Built directly, without the dialog, with empty fields: the maker's line does not depend on
    // what the operator typed.
    const QString html = QString::fromUtf8(serviceReport({}, f.window->diagnostics()));
    QVERIFY2(html.contains(QStringLiteral(
                 "<p>软件提供方：hv7140k-tool 网址：https://github.com/hv7140k/hv7140k-tool</p>")),
             qPrintable(html));
    // A label without a number behind it would look like a mistake, so the whole phrase is left
    // out.
    QVERIFY(!html.contains(QStringLiteral("联系电话")));
}

// The report's fields on a full disk: the news tells that they were not kept, and the ones kept
// before are there in the next run.
void TestDiagnostics::reportFieldsOnAFullDisk()
{
    FullFileSystem disk;
    // Skipped with the reason where the small file system cannot be mounted, as in the export
    // test.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    // The settings folder is moved to the small disk by the function given to the fixture, so the
    // window saves there.
    auto f = std::make_unique<WindowFixture>(
        "4,9600\r\n", [&disk](const SettingsSandbox &s) { QVERIFY(s.moveOnto(disk.path())); });
    f->window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f->window->diagnosticsWindow();
    typeChinese(diagnostics->reportFields()->customer(), QStringLiteral("华北农场"));
    // Saving hangs on this signal, which a committed text alone does not send. The first name is
    // saved while there is still room.
    QVERIFY(QMetaObject::invokeMethod(diagnostics->reportFields()->customer(), "editingFinished"));
    // After this the next saving fails, and the file already there is what must survive.
    QVERIFY(disk.fill());
    typeChinese(diagnostics->reportFields()->customer(), QStringLiteral("南方农场"));
    QVERIFY(QMetaObject::invokeMethod(diagnostics->reportFields()->customer(), "editingFinished"));
    // Read without waiting: the news is there as soon as the signal has been handled.
    const QString text = diagnostics->notice()->text();
    QVERIFY2(text.contains(QStringLiteral("客户、现场和技术员未能保存。") + f->sandbox.folder() +
                           QStringLiteral("/report.json：磁盘空间不足")),
             qPrintable(text));

    f->window.reset();
    f->window = std::make_unique<MainWindow>(f->messages);
    f->window->openDiagnostics();
    // The first name is back, not the second and not an empty field, so the failed saving left the
    // old file whole.
    QCOMPARE(f->window->diagnosticsWindow()->reportFields()->customer()->text(),
             QStringLiteral("华北农场"));
}

// An earlier version kept the fields in report.ini: they are there after the update, and what
// is typed then goes to report.json.
void TestDiagnostics::reportFieldsOfAnEarlierVersion()
{
    // Writes the old file before the window is used, with two of the three fields, so that a
    // missing one is tested as well.
    auto f = std::make_unique<WindowFixture>("4,9600\r\n", [](const SettingsSandbox &s) {
        QSettings ini(s.folder() + QStringLiteral("/report.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("customer"), QStringLiteral("华北农场"));
        ini.setValue(QStringLiteral("technician"), QStringLiteral("王工"));
    });
    f->window->openDiagnostics();
    ReportFields *fields = f->window->diagnosticsWindow()->reportFields();
    QCOMPARE(fields->customer()->text(), QStringLiteral("华北农场"));
    // A field the old file does not have is simply empty.
    QCOMPARE(fields->site()->text(), QString());
    QCOMPARE(fields->technician()->text(), QStringLiteral("王工"));
    // Changing one field makes the window save, after which the others must still be there.
    typeChinese(fields->site(), QStringLiteral("3号温室"));
    QVERIFY(QMetaObject::invokeMethod(fields->site(), "editingFinished"));

    f->window.reset();
    f->window = std::make_unique<MainWindow>(f->messages);
    f->window->openDiagnostics();
    ReportFields *again = f->window->diagnosticsWindow()->reportFields();
    // Came from the old file and was not typed in this test: the update and the saving of another
    // field have both kept it.
    QCOMPARE(again->customer()->text(), QStringLiteral("华北农场"));
    QCOMPARE(again->site()->text(), QStringLiteral("3号温室"));
}

// As the class is declared in this source file, its generated code is included right after this
// line; QTest finds the slots through it.
QTEST_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
