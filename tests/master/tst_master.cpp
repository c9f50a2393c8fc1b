// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventloop.h"
#include "master/line.h"
#include "master/lineaddress.h"
#include "master/master.h"
#include "modbus/crc.h"
#include "modbus/linetiming.h"
#include "ptypair.h"
#include "sandbox.h"
#include "scriptedsensor.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace master;
using namespace modbus;
using namespace std::chrono;

// Drives a Master over a Line opened on one end of a pseudo-terminal and checks the Outcome it
// hands back. init() builds a fresh Rig for each data row and cleanup() destroys it, so no bytes,
// counters or lost line carry over. A test installs a ScriptedSensor, whose callback gets each
// request and returns the bytes to answer with, then runs start() and finished(), or exchange()
// for both. These share the Rig: the master's callback stores the outcome and counts done, which
// finished() polls while the event loop runs. lineAddresses() uses none of this and tests only how
// port texts are parsed.
Q_DECLARE_METATYPE(ReplyVerdict)
Q_DECLARE_METATYPE(StationMatch)

namespace {

QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

QByteArray badCrc(QByteArray bytes)
{
    bytes.back() = char(~bytes.back());
    return bytes;
}

// Asks station 1 for two registers from register 0. The request is 8 bytes long and kReading, its
// good reply, 9: station, function, byte count 4, 0d 05 08 ba for 3333 and 2234, and two CRC
// bytes.
const RequestFrame kRead = sealedFrame(readRegistersHead(1, 0, 2));
const QByteArray kReading = readReply(1, {3333, 2234});

} // namespace

// The master against a sensor the test plays on a pseudo-terminal: one request at a time, its
// reply checked as it arrives, time-outs and retries, a line that goes away; and the ports a
// line can be given as.
class TestMaster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replyWholeOrInPieces_data();
    void replyWholeOrInPieces();
    void silenceTimesOutEveryAttempt_data();
    void silenceTimesOutEveryAttempt();
    void badRepliesRetriedExceptionsNot_data();
    void badRepliesRetriedExceptionsNot();
    void lostLineEndsTheExchange();
    void retryWaitsForTheLineToFallSilent();
    void stationMatch_data();
    void stationMatch();
    void onlyWhatComesAfterTheRequestIsItsReply();
    void localEchoOfARead_data();
    void localEchoOfARead();
    void echoInPiecesIsNoBrokenReply();
    void lateReplyIsHeardAndNamed();
    void twoAnswersToAnyStationCollide();
    void lineAddresses_data();
    void lineAddresses();

private:
    // Whether done came later, not from within exchange().
    bool start(const Request &request);
    // Whether done came, once, within the time.
    bool finished(int timeoutMs = 5000);
    bool exchange(const Request &request) { return start(request) && finished(); }

    // Members are destroyed in reverse order, so the master goes before the line it refers to, and
    // the line before the pseudo-terminal it has open. Keep this order when adding members.
    struct Rig
    {
        PtyPair pty;
        std::unique_ptr<Line> line;
        std::unique_ptr<Master> master;
        Outcome outcome;
        int done = 0;
        int doneBefore = 0;
    };
    std::unique_ptr<Rig> rig;
};

// Opening the slave path as port 1 is what makes it COM1 in the message lostLineEndsTheExchange()
// compares. A failed check here makes Qt Test skip the test function, so tests use rig without
// checking it.
void TestMaster::init()
{
    rig = std::make_unique<Rig>();
    QVERIFY(rig->pty.isValid());
    QString error;
    rig->line =
        Line::open(portAddress(1, rig->pty.slavePath()), 9600, QIODevice::ReadWrite, &error);
    QVERIFY2(rig->line, qPrintable(error));
    rig->master = std::make_unique<Master>(*rig->line);
}

void TestMaster::cleanup()
{
    rig.reset();
}

bool TestMaster::start(const Request &request)
{
    rig->doneBefore = rig->done;
    // The callback holds the plain Rig pointer, which stays good as long as the master does,
    // because the Rig owns the master.
    rig->master->exchange(request, [r = rig.get()](const Outcome &outcome) {
        r->outcome = outcome;
        ++r->done;
    });
    return rig->done == rig->doneBefore;
}

// Waits until the count passes doneBefore, then asks for exactly one more. In a second exchange
// doneBefore is 1 and done must be 2; a callback already run twice makes it 3 and fails.
bool TestMaster::finished(int timeoutMs)
{
    return runUntil([this] { return rig->done > rig->doneBefore; }, timeoutMs) &&
           rig->done == rig->doneBefore + 1;
}

void TestMaster::replyWholeOrInPieces_data()
{
    QTest::addColumn<QList<int>>("pieces"); // their sizes
    QTest::newRow("whole") << QList<int>{9};
    QTest::newRow("station alone, then the byte count, then the rest") << QList<int>{1, 2, 6};
    // Parentheses give nine pieces of size 1, where {9} above gives one piece of size 9. The sizes
    // in a row must add up to the 9 bytes of kReading, or sliced() goes out of range or the reply
    // stays unfinished.
    QTest::newRow("byte by byte") << QList<int>(9, 1);
}

void TestMaster::replyWholeOrInPieces()
{
    QFETCH(QList<int>, pieces);
    ScriptedSensor sensor(rig->pty, [](const QByteArray &) { return QByteArray(); });
    // Connected after the master: when it is told of bytes, the master has taken them.
    QSignalSpy taken(&rig->line->device(), &QIODevice::readyRead);
    // Long enough that no attempt runs out while the test hands the pieces over.
    QVERIFY(start(Request{.frame = kRead, .retries = 2, .timeout = 5s}));
    QVERIFY(runUntil([&] { return sensor.requests.size() == 1; }));
    QCOMPARE(sensor.requests.first(), frameBytes(kRead).toByteArray());

    qsizetype at = 0;
    for (int size : pieces) {
        QCOMPARE(rig->done, 0); // a part of a reply ends nothing
        // Counted before the write so that the readyRead for this piece cannot be missed. Waiting
        // for it keeps the pieces apart; written back to back, they could reach the master in one
        // read.
        const qsizetype count = taken.size();
        rig->pty.write(kReading.sliced(at, size));
        at += size;
        QVERIFY(runUntil([&] { return taken.size() > count || rig->done > 0; }));
    }
    QVERIFY(finished());
    QCOMPARE(rig->outcome.check.verdict, ReplyVerdict::Good);
    QVERIFY(rig->outcome.answered());
    QCOMPARE(rig->outcome.bytes, kReading);
    QCOMPARE(rig->outcome.attempts, 1);
    QCOMPARE(sensor.requests.size(), 1);
    QVERIFY(rig->outcome.latency > 0us);
}

void TestMaster::silenceTimesOutEveryAttempt_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("given");   // ms, 0 for the derived time-out
    QTest::addColumn<int>("timeout"); // ms
    // A read of two registers and its reply are 17 characters, then 3.5 of silence, then 100 ms.
    QTest::newRow("9600 baud, derived, no retries") << 9600 << 0 << 0 << 122;
    // At 10 bits a character the 20.5 characters take 10.7 ms at 19200 baud, which with the 100 ms
    // rounds up to 111; at 9600 baud they take 21.4 ms, hence 122.
    QTest::newRow("19200 baud, derived, two retries") << 19200 << 2 << 0 << 111;
    QTest::newRow("given 30 ms, one retry") << 9600 << 1 << 30 << 30;
}

void TestMaster::silenceTimesOutEveryAttempt()
{
    QFETCH(int, baud);
    QFETCH(int, retries);
    QFETCH(int, given);
    QFETCH(int, timeout);
    QVERIFY(rig->line->setBaudRate(baud));
    ScriptedSensor sensor(rig->pty, [](const QByteArray &) { return QByteArray(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(exchange(Request{.frame = kRead, .retries = retries, .timeout = given * 1ms}));
    const qint64 elapsed = clock.elapsed();

    const Outcome &outcome = rig->outcome;
    // No bytes at all count as a reply that is too short; silence has no verdict of its own.
    QCOMPARE(outcome.check.verdict, ReplyVerdict::Short);
    QVERIFY(!outcome.answered());
    QVERIFY(outcome.lineLost.isEmpty());
    QCOMPARE(outcome.bytes, QByteArray());
    QCOMPARE(outcome.timeout, timeout * 1ms);
    QCOMPARE(outcome.attempts, retries + 1);
    QCOMPARE(sensor.requests, QList<QByteArray>(retries + 1, frameBytes(kRead).toByteArray()));
    // Every attempt waits its whole time-out and listens as long again, and not much more.
    const qint64 attemptMs = timeout + lingerAfter(outcome.timeout).count();
    QVERIFY(outcome.latency >= outcome.timeout + lingerAfter(outcome.timeout));
    // Two retries, for instance, make three attempts of attemptMs each. The allowance of 2000 ms
    // below is added once to the whole exchange, not to each attempt.
    QVERIFY2(elapsed >= outcome.attempts * attemptMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < outcome.attempts * attemptMs + 2000, qPrintable(QString::number(elapsed)));
}

// Apart from the first row the replies have a right CRC, so the verdict comes from the one field
// that is off. An exception sets the high bit of the function: 83 answers function 3, while 86
// belongs to function 6 and is no answer to this read.
void TestMaster::badRepliesRetriedExceptionsNot_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<ReplyVerdict>("verdict");
    using V = ReplyVerdict;
    // clang-format off
    QTest::newRow("bad CRC") << badCrc(kReading) << V::CrcError;
    QTest::newRow("another station") << readReply(2, {3333, 2234}) << V::WrongStation;
    QTest::newRow("one register for two") << readReply(1, {3333}) << V::WrongLength;
    QTest::newRow("function 4 for function 3") << frame("0104040d0508ba") << V::WrongFunction;
    QTest::newRow("another function's exception") << frame("018602") << V::WrongFunction;
    QTest::newRow("exception") << frame("018302") << V::Exception;
    // clang-format on
}

void TestMaster::badRepliesRetriedExceptionsNot()
{
    QFETCH(QByteArray, reply);
    QFETCH(ReplyVerdict, verdict);
    int answered = 0;
    // Only the first request gets the row's reply; later ones get kReading. Setting answered back
    // to 0 before the second exchange makes the row's reply come first again.
    ScriptedSensor sensor(rig->pty,
                          [&](const QByteArray &) { return answered++ == 0 ? reply : kReading; });

    // With no retries left the first reply is the outcome, whatever it is.
    QVERIFY(exchange(Request{.frame = kRead}));
    QCOMPARE(rig->outcome.check.verdict, verdict);
    QCOMPARE(rig->outcome.bytes, reply);
    QCOMPARE(rig->outcome.attempts, 1);

    answered = 0;
    sensor.requests.clear();
    QVERIFY(exchange(Request{.frame = kRead, .retries = 2}));
    // An exception is the station's own answer to the request, so it ends the exchange with its
    // code and no retry is spent.
    if (verdict == ReplyVerdict::Exception) {
        QCOMPARE(rig->outcome.check.verdict, ReplyVerdict::Exception);
        QCOMPARE(rig->outcome.check.exceptionCode, 2);
        QCOMPARE(rig->outcome.attempts, 1);
        QCOMPARE(sensor.requests.size(), 1);
    } else {
        QVERIFY(rig->outcome.answered());
        QCOMPARE(rig->outcome.bytes, kReading);
        QCOMPARE(rig->outcome.attempts, 2);
        QCOMPARE(sensor.requests.size(), 2);
    }
}

void TestMaster::lostLineEndsTheExchange()
{
    auto sensor =
        std::make_unique<ScriptedSensor>(rig->pty, [](const QByteArray &) { return QByteArray(); });
    // The 20 s time-out is longer than the 5 s finished() waits, so only the loss of the line can
    // end this exchange in time.
    QVERIFY(start(Request{.frame = kRead, .retries = 3, .timeout = 20s}));
    QVERIFY(runUntil([&] { return sensor->requests.size() == 1; }));
    sensor.reset(); // its notifier must not watch a closed descriptor
    rig->pty.closeMaster();
    QVERIFY(finished());
    QVERIFY(!rig->outcome.answered());
    QCOMPARE(rig->outcome.lineLost,
             QStringLiteral("COM1 (%1): the device was unplugged").arg(rig->pty.slavePath()));
    QCOMPARE(rig->outcome.attempts, 1);
    QVERIFY(rig->line->isLost());

    // A request on a line gone ends at once, and still from the event loop.
    QVERIFY(start(Request{.frame = kRead, .retries = 3}));
    QVERIFY(finished());
    QCOMPARE(rig->outcome.lineLost, rig->line->lostReason());
    QCOMPARE(rig->outcome.attempts, 0);
}

void TestMaster::retryWaitsForTheLineToFallSilent()
{
    // A slow line, for a silent interval far longer than the gaps between the noise's bytes.
    const int baud = 300;
    QVERIFY(rig->line->setBaudRate(baud));
    // In nanoseconds, to compare with nsecsElapsed(). 3.5 characters of 10 bits last about 117 ms
    // at 300 baud, against 5 ms between noise bytes.
    const qint64 silence = duration_cast<nanoseconds>(silentInterval(baud)).count();
    QElapsedTimer clock;
    clock.start();
    qint64 lastNoiseAt = 0;
    qint64 secondRequestAt = 0;
    int noiseLeft = 30;
    QTimer noise;
    noise.setTimerType(Qt::PreciseTimer);
    noise.setInterval(5);
    // Thirty bytes 5 ms apart go on for about 150 ms, longer than one silent interval, so waiting
    // a single interval from the bad reply would put the retry in the middle of the noise.
    connect(&noise, &QTimer::timeout, this, [&] {
        rig->pty.write(QByteArray(1, '\x55'));
        lastNoiseAt = clock.nsecsElapsed();
        if (--noiseLeft == 0)
            noise.stop();
    });
    int answered = 0;
    // The noise is started as the bad reply is handed over, so its first byte follows about 5 ms
    // later, before the line could count as silent. The second request stamps its arrival and gets
    // the good reading.
    ScriptedSensor sensor(rig->pty, [&](const QByteArray &) {
        if (answered++ == 0) {
            noise.start();
            return badCrc(kReading);
        }
        secondRequestAt = clock.nsecsElapsed();
        return kReading;
    });

    QVERIFY(exchange(Request{.frame = kRead, .retries = 1, .timeout = 2s}));
    QVERIFY(rig->outcome.answered());
    QCOMPARE(rig->outcome.attempts, 2);
    // The noise is dropped before the retry, not taken for the start of its reply.
    QCOMPARE(rig->outcome.bytes, kReading);
    // Shows that the noise had ended, so lastNoiseAt is the time of its final byte, from which the
    // silence is measured.
    QCOMPARE(noiseLeft, 0);
    QVERIFY2(secondRequestAt - lastNoiseAt >= silence,
             qPrintable(
                 QStringLiteral("%1 ns after the last noise").arg(secondRequestAt - lastNoiseAt)));
}

void TestMaster::stationMatch_data()
{
    QTest::addColumn<StationMatch>("match");
    QTest::addColumn<ReplyVerdict>("verdict");
    QTest::newRow("the same station") << StationMatch::Same << ReplyVerdict::WrongStation;
    QTest::newRow("any station") << StationMatch::Any << ReplyVerdict::Good;
}

void TestMaster::stationMatch()
{
    QFETCH(StationMatch, match);
    // A read sent to the query station, answered from the sensor's own address.
    const RequestFrame query = sealedFrame(readRegistersHead(250, 0, 1));
    const QByteArray reply = readReply(5, {10});
    ScriptedSensor sensor(rig->pty, [&](const QByteArray &) { return reply; });
    QVERIFY(exchange(Request{.frame = query, .station = match}));
    QTEST(rig->outcome.check.verdict, "verdict");
    QCOMPARE(rig->outcome.check.station, 5);
    QCOMPARE(rig->outcome.bytes, reply);
    QCOMPARE(rig->outcome.attempts, 1);
}

void TestMaster::onlyWhatComesAfterTheRequestIsItsReply()
{
    // A reply an earlier run left on the line, then the sensor's own.
    const QByteArray stale = readReply(1, {1111, 2222});
    // The stale frame has the right station, function and length, so nothing but its arrival
    // before the request tells it from the answer. Without the wait for delivery it could arrive
    // after the request and be taken for the reply.
    rig->pty.write(stale);
    QVERIFY(rig->pty.waitUntilDelivered());
    ScriptedSensor sensor(rig->pty, [](const QByteArray &) { return kReading; });
    QSignalSpy dropped(rig->master.get(), &Master::dropped);
    QVERIFY(exchange(Request{.frame = kRead, .retries = 2}));
    QVERIFY(rig->outcome.answered());
    QCOMPARE(rig->outcome.bytes, kReading);
    QCOMPARE(sensor.requests.size(), 1);
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().first().toByteArray(), stale);
}

void TestMaster::localEchoOfARead_data()
{
    QTest::addColumn<bool>("sensorThere");
    QTest::newRow("an echo, then the sensor's reply") << true;
    QTest::newRow("an echo and no sensor") << false;
}

// The echo and the reply are returned as one array of 8 + 9 bytes; the outcome keeps only the 9
// after the echo. An echo alone leaves no bytes and is no answer.
void TestMaster::localEchoOfARead()
{
    QFETCH(bool, sensorThere);
    ScriptedSensor sensor(rig->pty, [&](const QByteArray &request) {
        return sensorThere ? request + kReading : request;
    });
    QVERIFY(exchange(Request{.frame = kRead, .timeout = 100ms}));
    QVERIFY(rig->outcome.echoed);
    QCOMPARE(rig->outcome.answered(), sensorThere);
    QCOMPARE(rig->outcome.bytes, sensorThere ? kReading : QByteArray());
}

// The first five bytes, 01 03 00 00 00, have the shape of a whole reply with byte count 0 and 00
// 00 as its CRC. The master has to hold its judgement until the rest of the echo, and the reading
// behind it, come 30 ms later.
void TestMaster::echoInPiecesIsNoBrokenReply()
{
    QTimer rest;
    rest.setSingleShot(true);
    connect(&rest, &QTimer::timeout, this,
            [&] { rig->pty.write(frameBytes(kRead).toByteArray().sliced(5) + kReading); });
    ScriptedSensor sensor(rig->pty, [&](const QByteArray &request) {
        rest.start(30);
        return request.first(5);
    });
    QVERIFY(exchange(Request{.frame = kRead, .timeout = 1s}));
    QVERIFY(rig->outcome.echoed);
    QVERIFY(rig->outcome.answered());
    QCOMPARE(rig->outcome.bytes, kReading);
}

// The reply goes out about 150 ms after the request, past the 100 ms time-out, so only the
// listening that follows a time-out can catch it. It is kept in bytes but does not count as
// answered().
void TestMaster::lateReplyIsHeardAndNamed()
{
    QTimer late;
    late.setSingleShot(true);
    connect(&late, &QTimer::timeout, this, [&] { rig->pty.write(kReading); });
    ScriptedSensor sensor(rig->pty, [&](const QByteArray &) {
        late.start(150);
        return QByteArray();
    });
    QVERIFY(exchange(Request{.frame = kRead, .retries = 2, .timeout = 100ms}));
    QVERIFY(!rig->outcome.answered());
    QVERIFY(rig->outcome.answeredLate());
    QCOMPARE(rig->outcome.bytes, kReading);
    // Not asked again: the sensor answered.
    QCOMPARE(rig->outcome.attempts, 1);
    QCOMPARE(sensor.requests.size(), 1);
    QVERIFY2(*rig->outcome.late >= 40ms && *rig->outcome.late < 2s,
             qPrintable(QString::number(rig->outcome.late->count())));
}

// Stations 5 and 6 both answer the query, and the two valid frames of 7 bytes each come end to
// end. A collision ends the exchange with its two retries unused.
void TestMaster::twoAnswersToAnyStationCollide()
{
    const RequestFrame query = sealedFrame(readRegistersHead(250, 0, 1));
    ScriptedSensor sensor(
        rig->pty, [&](const QByteArray &) { return readReply(5, {10}) + readReply(6, {10}); });
    QVERIFY(exchange(Request{.frame = query, .retries = 2, .station = StationMatch::Any}));
    QVERIFY(rig->outcome.collision);
    QVERIFY(!rig->outcome.answered());
    QCOMPARE(rig->outcome.attempts, 1);
}

void TestMaster::lineAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error"); // a part of it
    const QString noTcp = QStringLiteral("is not a TCP address");
    const QString noPort = QStringLiteral("is no port number");
    // The typed text serves as row name and as the expected name, so an address keeps its spelling
    // in name while host is made lower case, as the Gateway row shows.
    const auto tcp = [](const char *text, const char *host, int port) {
        QTest::newRow(text) << QString::fromLatin1(text) << QString() << QString::fromLatin1(host)
                            << port << QString::fromLatin1(text) << QString();
    };
    const auto device = [](const char *row, const char *text, const char *path, const char *name) {
        QTest::newRow(row) << QString::fromLatin1(text) << QString::fromLatin1(path) << QString()
                           << 0 << QString::fromLatin1(name) << QString();
    };
    // Only the text and the error matter in these rows, because lineAddresses() returns before it
    // reads the other columns.
    const auto bad = [](const char *text, const QString &error) {
        QTest::newRow(text) << QString::fromLatin1(text) << QString() << QString() << 0 << QString()
                            << error;
    };
    tcp("tcp://192.168.1.20:4001", "192.168.1.20", 4001);
    tcp("TCP://Gateway:502", "gateway", 502);
    tcp("tcp://[::1]:4001", "::1", 4001);
    bad("tcp://gateway", noTcp);
    bad("tcp://gateway:0", noTcp);
    bad("tcp://gateway:65536", noTcp);
    bad("tcp://:4001", noTcp);
    bad("tcp://gateway:4001/", noTcp);
    bad("tcp://me@gateway:4001", noTcp);
    bad("tcp://gateway:4001?x=1", noTcp);
    QTest::newRow("empty") << QString() << QString() << QString() << 0 << QString()
                           << QStringLiteral("the port is empty");
    // The sandbox links COM7 to /dev/null and COM8 to a device that is not there.
    device("a linked port", "COM7", "/dev/null", "COM7 (/dev/null)");
    device("a linked port in lower case", "com7", "/dev/null", "COM7 (/dev/null)");
    device("a link whose device is gone", "COM8", "/dev/ttyUSB-gone", "COM8 (/dev/ttyUSB-gone)");
    // Without a link, a port number maps to the ttyS device one lower: COM3 is ttyS2, and COM255,
    // the highest, is ttyS254.
    device("a port without a link", "COM3", "/dev/ttyS2", "COM3 (/dev/ttyS2)");
    device("the highest port", "COM255", "/dev/ttyS254", "COM255 (/dev/ttyS254)");
    // COM followed by digits alone must be 1 to 255 without a leading zero, and a number too large
    // for an int is refused the same way. Anything else after COM makes the text a device path,
    // taken as it stands.
    bad("COM0", noPort);
    bad("COM256", noPort);
    bad("COM01", noPort);
    bad("COM99999999999", noPort);
    device("COM alone", "COM", "COM", "COM");
    device("COM and more than a number", "COM4a", "COM4a", "COM4a");
    device("a device path", "/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0");
}

void TestMaster::lineAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    SettingsSandbox sandbox;
    sandbox.linkPort(7, QStringLiteral("/dev/null"));
    sandbox.linkPort(8, QStringLiteral("/dev/ttyUSB-gone"));
    QString told;
    const std::optional<LineAddress> address = lineAddress(text, &told);
    if (!error.isEmpty()) {
        QVERIFY(!address);
        QVERIFY2(told.contains(error), qPrintable(told));
        return;
    }
    QVERIFY2(address, qPrintable(told));
    QTEST(address->device, "device");
    QFETCH(QString, host);
    QCOMPARE(address->host, host);
    QCOMPARE(address->isTcp(), !host.isEmpty());
    QTEST(int(address->tcpPort), "port");
    QTEST(address->name, "name");
}

QTEST_GUILESS_MAIN(TestMaster)

#include "tst_master.moc"
