// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/rowtext.h"
#include "diagnostics/textfile.h"
#include "diagnostics/trafficmodel.h"
#include "diagnostics/window/portspage.h"
#include "eventloop.h"
#include "language.h"
#include "logrows.h"
#include "measurementlog.h"
#include "modbus/crc.h"
#include "modbus/request.h"
#include "modbus/rtubytes.h"
#include "stationfixture.h"

#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThread>
#include <utility>

using namespace app;
using namespace diagnostics;
using namespace diagnostics::window;
using namespace modbus;
using namespace operations;
using namespace serial;

namespace {

using Answer = std::function<QByteArray(const QByteArray &request)>;

QString hex(char byte)
{
    return QString::asprintf("%02X", unsigned(std::uint8_t(byte)));
}

// The echo of a write with another value in it.
QByteArray echoOfValue(const QByteArray &request, std::uint16_t value)
{
    QByteArray echo = request.left(4);
    appendWord(echo, value);
    return sealed(echo);
}

QString text(const TrafficLog &log, qint64 seq, LogColumn column)
{
    return rowText(log, log.rows().at(seq), column);
}

} // namespace

Q_DECLARE_METATYPE(Answer)

// The traffic log's verdicts, rows and counters, on the station with a scripted sensor at the
// other end of a pseudo-terminal; the port's events as the real window's port list makes them.
class TestTrafficLog : public QObject
{
    Q_OBJECT

private slots:
    // As the program does.
    void initTestCase() { app::installTranslations(app::Language::Chinese); }

    void verdicts_data();
    void verdicts();
    void replyAfterTimeOutIsUnexpected();
    void requestBeforeTimeOutLeavesTheEarlierItsReplyTime();
    void lateReplyIsCreditedToTheRequestItAnswers();
    void everyByteInOneRow_data();
    void everyByteInOneRow();
    void bytesDroppedForARequestAreARow();
    void requestHasLeftWhenItsRowIsMade();
    void programStallIsARowAndNoTimeOut();
    void csvLines_data();
    void csvLines();
    void ringDropsOldestAtItsBound();
    void rowsKeepAtMostTheLongestFrame();
    void lostDeviceIsToldInChinese();
    void portEventsAreRowsOfTheirOwn();
};

void TestTrafficLog::verdicts_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("verdictText"); // of the last row
    QTest::addColumn<QString>("meaning");     // of the last row

    const QString crcError =
        QStringLiteral("CRC错误（收到 %1 %2，应为 %1 %3）")
            .arg(hex(kMeasured[7]), hex(char(~kMeasured[8])), hex(kMeasured[8]));
    const auto fixed = [](const QByteArray &reply) {
        return Answer([reply](const QByteArray &) { return reply; });
    };
    // clang-format off
    QTest::newRow("good measurement") << Action::MeasureOnce << fixed(kMeasured) << Verdict::Good << "正常" << "水分 33.33 %，温度 22.34 ℃";
    QTest::newRow("CRC error") << Action::MeasureOnce << fixed(withLastByteInverted(kMeasured)) << Verdict::CrcError << crcError << "";
    // Five bytes never reach the receive threshold of 9: found waiting when the time-out runs out.
    QTest::newRow("exception below the threshold") << Action::MeasureOnce << fixed(exceptionReply(1, 3, 2)) << Verdict::Exception << "异常应答 02 非法数据地址" << "";
    QTest::newRow("another station") << Action::MeasureOnce << fixed(readReply(2, {3333, 2234})) << Verdict::WrongStation << "站号不符" << "";
    QTest::newRow("another function") << Action::MeasureOnce << fixed(sealed(QByteArray::fromHex("01040400010002"))) << Verdict::WrongFunction << "功能码不符" << "";
    QTest::newRow("short") << Action::MeasureOnce << fixed(QByteArray::fromHex("010306000100020003")) << Verdict::Short << "帧过短" << "";
    QTest::newRow("oversized") << Action::MeasureOnce << fixed(kMeasured + QByteArray(2, '\0')) << Verdict::Oversized << "帧过长" << "";
    QTest::newRow("another register count") << Action::MeasureOnce << fixed(readReply(1, {1, 2, 3})) << Verdict::WrongLength << "字节数不符" << "";
    QTest::newRow("time-out") << Action::MeasureOnce << fixed({}) << Verdict::TimeOut << "超时" << "读 站1 寄存器0–1（水分、温度）";
    QTest::newRow("write confirmed") << Action::WriteParameter << Answer([](const QByteArray &request) { return request; }) << Verdict::Good << "正常" << "写入已确认：水分量程缩放系数 = 1.0000（10000）";
    QTest::newRow("echo mismatch") << Action::WriteParameter << Answer([](const QByteArray &request) { return echoOfValue(request, 9999); }) << Verdict::EchoMismatch << "回显不符" << "回显不符，写入未确认：回显 水分量程缩放系数 = 0.9999（9999）";
    // clang-format on
}

void TestTrafficLog::verdicts()
{
    QFETCH(Action, action);
    QFETCH(Answer, answer);
    QFETCH(Verdict, verdict);
    QFETCH(QString, verdictText);
    QFETCH(QString, meaning);
    StationFixture f;
    QByteArray sent;
    ScriptedSensor sensor(f.pty, [&](const QByteArray &request) { return sent = answer(request); });
    const TrafficLog &log = logOf(f);

    f.run(action);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    QCOMPARE(log.counts().of(verdict), 1);
    // The request first, then what came back, all of it, each row with the exchange's verdict.
    const QList<qint64> rows = trafficRows(log);
    QCOMPARE(log.rows().at(rows.first()).direction, Direction::Sent);
    QCOMPARE(frameBytes(log.rows().at(rows.first()).request).toByteArray(),
             sensor.requests.value(0));
    for (const qint64 seq : rows)
        QCOMPARE(log.rows().at(seq).verdict, verdict);
    QCOMPARE(bytesShown(log), sent);
    // A latency for every exchange that got bytes, whatever its verdict.
    QCOMPARE(log.counts().latency.count(), sent.isEmpty() ? 0 : 1);
    QCOMPARE(text(log, rows.last(), LogColumn::Verdict), verdictText);
    QCOMPARE(text(log, rows.last(), LogColumn::Meaning), meaning);
    // A row keeps just its bytes, not the buffer they were read into.
    QVERIFY(log.rows().at(rows.last()).bytes.capacity() < 64);
}

void TestTrafficLog::replyAfterTimeOutIsUnexpected()
{
    StationFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return QByteArray(); });
    const TrafficLog &log = logOf(f);
    f.run(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::TimeOut) == 1; }));
    QVERIFY(!log.awaitsReply());

    f.pty.write(kMeasured);
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::Unexpected) == 1; }));
    const qint64 stray = trafficRows(log).last();
    QCOMPARE(log.rows().at(stray).direction, Direction::Received);
    QCOMPARE(text(log, stray, LogColumn::Verdict), QStringLiteral("无请求的接收"));
    QCOMPARE(log.counts().exchanges, 1);
    // The measurement decodes it all the same, as it always has.
    QCOMPARE(f.text(valueField(0)), QStringLiteral("33.33"));
}

void TestTrafficLog::requestBeforeTimeOutLeavesTheEarlierItsReplyTime()
{
    StationFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return QByteArray(); });
    const TrafficLog &log = logOf(f);
    QSignalSpy changed(&log, &TrafficLog::rowsChanged);
    // After the row of the port's opening.
    const qint64 first = log.rows().end();
    f.run(Action::MeasureOnce);
    QCOMPARE(log.rows().end(), first + 1);
    QCOMPARE(changed.size(), 1);
    // Polling faster than the time-out: the next request goes out while the first awaits its
    // reply, which could still come until the line has carried the new request and its reply.
    f.run(Action::MeasureOnce);
    QCOMPARE(log.rows().at(first).verdict, Verdict::Pending);
    QVERIFY(runUntil([&] { return log.rows().at(first).verdict == Verdict::TimeOut; }));
    QCOMPARE(log.rows().at(first + 1).verdict, Verdict::Pending);
    // A view that already shows the first row must learn of its verdict, or a filter on
    // failures never shows it.
    QVERIFY(std::any_of(changed.cbegin(), changed.cend(),
                        [&](const QList<QVariant> &c) { return c.at(0).toLongLong() == first; }));
}

void TestTrafficLog::lateReplyIsCreditedToTheRequestItAnswers()
{
    StationFixture f;
    const QByteArray first = readReply(1, {1111, 2222});
    const QByteArray second = readReply(1, {3333, 2234});
    // The first request's reply comes only as the second request arrives: sooner after the
    // second than the line can carry that request and its reply (17.7 ms at 9600 baud).
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        return sensor.requests.size() == 2 ? first : QByteArray();
    });
    const TrafficLog &log = logOf(f);
    f.run(Action::MeasureOnce);
    f.run(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    const TrafficRing &rows = log.rows();
    const qint64 reply = trafficRows(log).last();
    const qint64 firstRequest = trafficRows(log).first();
    const qint64 secondRequest = firstRequest + 1;
    QCOMPARE(rows.at(reply).direction, Direction::Received);
    QCOMPARE(rows.at(reply).exchange, firstRequest);
    QVERIFY(rows.at(reply).late);
    QCOMPARE(rows.at(firstRequest).verdict, Verdict::Good);
    QCOMPARE(rows.at(reply).verdict, Verdict::Good);
    QCOMPARE(rows.at(secondRequest).verdict, Verdict::Pending);
    QCOMPARE(text(log, reply, LogColumn::Meaning),
             QStringLiteral("迟到的应答（下一请求发出之后才到）：水分 11.11 %，温度 22.22 ℃"));
    // Its latency runs from the request it answers, which left before the second.
    QVERIFY(rows.at(reply).nsecs - rows.at(reply).sentNsecs >=
            rows.at(secondRequest).nsecs - rows.at(firstRequest).nsecs);
    QCOMPARE(log.counts().of(Verdict::Good), 1);

    // The second request still awaits its own reply.
    f.pty.write(second);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 2; }));
    QCOMPARE(rows.at(1).verdict, Verdict::Good);
    QCOMPARE(log.counts().of(Verdict::Good), 2);
    QCOMPARE(bytesShown(log), first + second);
}

void TestTrafficLog::everyByteInOneRow_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // the sensor's writes, the line quiet between
    QTest::addColumn<bool>("afterTimeOut");        // the pieces after the first come late
    QTest::addColumn<bool>("thenRequest");         // another request goes out at the end
    QTest::addColumn<QStringList>("directions");   // of the rows that show the bytes

    const QByteArray exception = exceptionReply(1, 3, 4);
    // clang-format off
    // The exception reply never reaches the threshold of 9; the next request drops it.
    QTest::newRow("a late exception, dropped by the next request") << QList<QByteArray>{{}, exception} << true << true << QStringList{"未取走"};
    QTest::newRow("a reply split across the time-out") << QList<QByteArray>{kMeasured.first(5), kMeasured.sliced(5)} << true << false << QStringList{"未取走", "接收"};
    // Noise that begins like a reply: the exchange takes it with the reply's head.
    QTest::newRow("noise, then a reply in two pieces") << QList<QByteArray>{QByteArray::fromHex("000304"), kMeasured.first(6), kMeasured.sliced(6)} << false << true << QStringList{"接收", "未取走"};
    QTest::newRow("a reply and more after it") << QList<QByteArray>{kMeasured + QByteArray::fromHex("0103")} << false << false << QStringList{"接收"};
    // clang-format on
}

void TestTrafficLog::everyByteInOneRow()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, afterTimeOut);
    QFETCH(bool, thenRequest);
    QFETCH(QStringList, directions);
    StationFixture f;
    const TrafficLog &log = logOf(f);
    qsizetype arrived = 0;
    connect(&f.line(), &SerialLine::arrived, this,
            [&arrived](const QByteArray &bytes) { arrived += bytes.size(); });
    f.run(Action::MeasureOnce);
    QByteArray written;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i == 1 && afterTimeOut)
            QVERIFY(runUntil([&] { return !log.awaitsReply(); }));
        f.pty.write(pieces[i]);
        written += pieces[i];
        QVERIFY(runUntil([&] { return arrived == written.size(); }));
    }
    QVERIFY(
        runUntil([&] { return bytesShown(log).size() == written.size() && !log.awaitsReply(); }));
    if (thenRequest) {
        f.run(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return !log.awaitsReply(); }));
    }
    // Each byte in exactly one row, in the order it came.
    QCOMPARE(bytesShown(log), written);
    QStringList shownIn;
    for (const qint64 seq : trafficRows(log))
        if (log.rows().at(seq).direction != Direction::Sent)
            shownIn << text(log, seq, LogColumn::Direction);
    QCOMPARE(shownIn, directions);
}

void TestTrafficLog::bytesDroppedForARequestAreARow()
{
    StationFixture f;
    const TrafficLog &log = logOf(f);
    f.run(Action::MeasureOnce);
    f.pty.write(kMeasured);
    QVERIFY(runUntil([&] { return !log.awaitsReply(); }));
    // A polling tick that comes just as stray bytes arrive: the request drops them before they
    // have waited long enough to be shown as a row of their own.
    bool requested = false;
    connect(
        &f.line(), &SerialLine::arrived, this,
        [&] {
            if (!std::exchange(requested, true))
                f.run(Action::MeasureOnce);
        },
        Qt::QueuedConnection);
    const QByteArray stray = exceptionReply(1, 3, 4);
    f.pty.write(stray);
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::Unexpected) == 1; }));
    QCOMPARE(bytesShown(log), kMeasured + stray);
    const QList<qint64> rows = trafficRows(log);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(text(log, rows[2], LogColumn::Direction), QStringLiteral("丢弃"));
    QCOMPARE(text(log, rows[2], LogColumn::Meaning),
             QStringLiteral("异常应答 04 从站设备故障（站1）"));
    QCOMPARE(log.rows().at(rows[3]).direction, Direction::Sent);
}

void TestTrafficLog::requestHasLeftWhenItsRowIsMade()
{
    StationFixture f;
    const TrafficLog &log = logOf(f);
    f.pty.clearReceived();
    f.run(Action::MeasureOnce);
    // On the line before the event loop has had a turn: the row's time is when it left.
    QCOMPARE(f.pty.received(), QByteArray::fromHex("010300000002C40B"));
    QCOMPARE(trafficRows(log).size(), 1);
}

void TestTrafficLog::programStallIsARowAndNoTimeOut()
{
    StationFixture f;
    const TrafficLog &log = logOf(f);
    f.run(Action::MeasureOnce);
    f.pty.write(kMeasured);
    // The program stands still past the time-out of 122 ms with the reply unread.
    QThread::msleep(300);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1; }));
    QCOMPARE(log.counts().of(Verdict::Good), 1);
    QCOMPARE(log.counts().of(Verdict::Stall), 1);
    qint64 stall = -1;
    for (qint64 seq = 0; seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction == Direction::Program)
            stall = seq;
    QVERIFY(stall > 0);
    QCOMPARE(text(log, stall, LogColumn::Direction), QStringLiteral("程序"));
    QCOMPARE(text(log, stall, LogColumn::Verdict), QStringLiteral("程序停顿"));
    QVERIFY2(text(log, stall, LogColumn::Meaning).startsWith(QStringLiteral("程序停顿至少 1")),
             qPrintable(text(log, stall, LogColumn::Meaning)));
}

void TestTrafficLog::csvLines_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    // clang-format off
    QTest::newRow("plain") << QStringList{"a", "b"} << "a,b\r\n";
    QTest::newRow("an empty first field") << QStringList{"", "b"} << ",b\r\n";
    QTest::newRow("empty fields only") << QStringList{"", "", ""} << ",,\r\n";
    QTest::newRow("quoted") << QStringList{"1,5", "say \"hi\"", "two\nlines"} << "\"1,5\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n";
    // clang-format on
}

void TestTrafficLog::csvLines()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(csvLine(fields), line);
}

void TestTrafficLog::ringDropsOldestAtItsBound()
{
    StationFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return kMeasured; });
    QCOMPARE(logOf(f).rows().capacity(), 100'000);
    // A second log on the same line with room for three rows.
    TrafficLog small(f.lineTalk(), {}, 3);
    TrafficModel model(small);
    for (int i = 1; i <= 4; ++i) {
        f.run(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return small.counts().exchanges == i; }));
    }
    // At least eight rows: request and reply four times. The last three are kept.
    QCOMPARE(small.rows().size(), 3);
    QCOMPARE(small.rows().dropped(), small.rows().end() - 3);
    QVERIFY(small.rows().end() >= 8);
    QTRY_COMPARE(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(model.index(row, int(LogColumn::Direction)).data().toString(),
                 rowText(small, small.rows().at(small.rows().first() + row), LogColumn::Direction));
    QCOMPARE(small.counts().of(Verdict::Good), 4);
}

void TestTrafficLog::rowsKeepAtMostTheLongestFrame()
{
    StationFixture f;
    const TrafficLog &log = logOf(f);
    // One write into the pseudo-terminal arrives in one piece, and before any request the
    // window takes whatever comes.
    f.pty.write(QByteArray(3000, char(0x7F)));
    QTRY_COMPARE(trafficRows(log).size(), 1);
    const qint64 seq = trafficRows(log).first();
    const TrafficRow &row = log.rows().at(seq);
    QCOMPARE(row.arrived, 3000);
    QCOMPARE(row.bytes, QByteArray(256, char(0x7F)));
    QVERIFY(text(log, seq, LogColumn::Bytes).endsWith(QStringLiteral("7F 7F …（共 3000 字节）")));
    QCOMPARE(row.verdict, Verdict::Unexpected);
}

// A lost device is told as what it is, an adapter gone, in Chinese: not in the words of the last
// call on the dead line ("Inappropriate ioctl for device"), which point at a fault not there.
void TestTrafficLog::lostDeviceIsToldInChinese()
{
    StationFixture f;
    const TrafficLog &log = logOf(f);
    f.run(Action::MeasureOnce);
    f.pty.closeMaster();
    QVERIFY(runUntil([&] { return log.counts().of(Verdict::DeviceLost) == 1; }));
    qint64 lost = -1;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).verdict == Verdict::DeviceLost)
            lost = seq;
    QCOMPARE(text(log, lost, LogColumn::Bytes),
             QStringLiteral("串口COM4（%1）未连接，请确定转换器是否已插好，插好后自动恢复通信")
                 .arg(f.pty.slavePath()));
}

// What the port did, each a row of its own: opened at start-up, closed and refused as another
// port is chosen, and the request that found it closed. The exchanges' counters stay as they are,
// and the 端口 page marks the port in use while it is.
void TestTrafficLog::portEventsAreRowsOfTheirOwn()
{
    WindowFixture f;
    const TrafficLog &log = logOf(f);
    f.window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f.window->diagnosticsWindow();
    PortsPage *page = diagnostics->portsPage();
    diagnostics->pages()->setCurrentWidget(page);
    QCOMPARE(page->ports()->item(0, 0)->text(), QStringLiteral("COM4（使用中）"));
    QVERIFY(page->ports()->item(0, 0)->font().bold());

    // COM5 leads to a plain file, which no serial line opens.
    const QString notALine = f.sandbox.folder() + QStringLiteral("/not-a-line");
    QFile plain(notALine);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    f.sandbox.linkPort(5, notALine);
    const QString com4 = QStringLiteral("COM4（%1）").arg(f.window->station().line().device());
    QComboBox *ports = f.window->list(Choice::Port);
    ports->setCurrentIndex(3);
    QTest::keyClick(ports, Qt::Key_Down);
    QCOMPARE(page->ports()->item(0, 0)->text(), QStringLiteral("COM4"));
    f.click(Action::MeasureOnce);

    QList<QStringList> rows;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction == Direction::Port)
            rows.append({text(log, seq, LogColumn::Direction), text(log, seq, LogColumn::Bytes),
                         text(log, seq, LogColumn::Verdict), text(log, seq, LogColumn::Meaning),
                         text(log, seq, LogColumn::Latency)});
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], (QStringList{"端口", com4, "已打开", "", ""}));
    QCOMPARE(rows[1], (QStringList{"端口", com4, "已关闭", "", ""}));
    QVERIFY2(rows[2][1].startsWith(notALine) && rows[2][1].contains(QStringLiteral("不是串口")),
             qPrintable(rows[2][1]));
    QCOMPARE(rows[2][2], QStringLiteral("打开失败"));
    QCOMPARE(rows[3], (QStringList{"端口", "01 03 00 00 00 02 C4 0B", "未发送",
                                   "串口未打开：读 站1 寄存器0–1（水分、温度）", ""}));
    QCOMPARE(log.counts().exchanges, 0);
    QCOMPARE(log.counts().latency.count(), 0);
    QCOMPARE(log.counts().of(Verdict::OpenRefused), 1);
    QCOMPARE(log.counts().of(Verdict::SendRefused), 1);
    // The window tells the operator as it always has.
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
}

QTEST_MAIN(TestTrafficLog)
#include "tst_trafficlog.moc"
