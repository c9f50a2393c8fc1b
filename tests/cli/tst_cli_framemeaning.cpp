// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/framemeaning.h"
#include "diagnostics/meaningtext.h"
#include "diagnostics/rowtext.h"
#include "english/english.h"
#include "modbus/crc.h"
#include "modbus/replycheck.h"
#include "scriptedsensor.h"
#include "stationfixture.h"

#include <QTest>

using namespace cli;

namespace {

// The meaning column of the rows of requests and of bytes the line brought, each row labelled
// as the command line labels a frame.
QStringList logMeanings(const diagnostics::TrafficLog &log)
{
    QStringList meanings;
    // Row numbers run from first() up to but not including end(), so the loop does not assume that
    // the log starts at row 0.
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq) {
        const diagnostics::TrafficRow &row = log.rows().at(seq);
        const QString text = diagnostics::rowText(log, row, diagnostics::LogColumn::Meaning);
        // Rows of any direction not tested here add nothing. Three directions count as a reply,
        // because bytes that come after the request's time is over need not be logged as Received.
        if (row.direction == diagnostics::Direction::Sent)
            meanings << QStringLiteral("request: ") + text;
        else if (row.direction == diagnostics::Direction::Received ||
                 row.direction == diagnostics::Direction::Discarded ||
                 row.direction == diagnostics::Direction::LeftWaiting)
            meanings << QStringLiteral("reply: ") + text;
    }
    return meanings;
}

// Takes the frame in hex without its checksum, which sealed() adds, so the rows below show only
// address, function and data.
QByteArray frame(const char *hex)
{
    return modbus::sealed(QByteArray::fromHex(hex));
}

const QByteArray kRead = frame("010300000002");
// Four data bytes: 0x0d05 is 3333, shown as 33.33 %, and 0x08ba is 2234, shown as 22.34 °C.
const QByteArray kReading = frame("0103040d0508ba");
const QByteArray kWrite = frame("01060a042328");

} // namespace

// What the bus monitor and --verbose make of the frames they hear: the English window's words,
// the same as its traffic log's.
class FrameMeaningTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test functions and their data, so the English words are in
    // place before any text is compared with the literals below.
    void initTestCase() { english::install(); }

    void sameAsTheLog_data()
    {
        // An empty reply means that the sensor never answers, and such a row expects one meaning
        // only. inTime decides whether the scripted sensor answers by itself or the test writes
        // the reply later.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("inTime");
        QTest::addColumn<QStringList>("meanings");
        // clang-format off
        QTest::newRow("a reading") << kRead << kReading << true << QStringList{"request: read station 1 registers 0–1 (moisture, temperature)", "reply: moisture 33.33 %, temperature 22.34 °C"};
        // Register values are signed here: 0xff38 is -200, so -2.00 °C and not 653.36.
        QTest::newRow("below zero") << frame("010300010001") << frame("010302ff38") << true << QStringList{"request: read station 1 register 1 (temperature)", "reply: temperature -2.00 °C"};
        // Each register has its own scale. The offset's raw 5000 (0x1388) reads as 0.00 Ω, while
        // the resistance's raw 10000 (0x2710) reads as 100.00 Ω.
        QTest::newRow("parameters") << frame("010300050004") << frame("0103082328000013882710") << true << QStringList{"request: read station 1 registers 5–8 (moisture minimum, temperature slope LA, temperature offset OF, PT100 resistance)", "reply: moisture minimum 90.00 % (9000), temperature slope LA 0.0000 (0), temperature offset OF 0.00 Ω (5000), PT100 resistance 100.00 Ω"};
        // Request and echo are the same bytes, so only their order tells them apart.
        QTest::newRow("a write and its echo") << kWrite << kWrite << true << QStringList{"request: write to station 1: moisture maximum = 90.00 % (9000)", "reply: write confirmed: moisture maximum = 90.00 % (9000)"};
        QTest::newRow("an echo that differs") << kWrite << frame("01060a041f40") << true << QStringList{"request: write to station 1: moisture maximum = 90.00 % (9000)", "reply: the echo differs, write not confirmed: it echoes moisture maximum = 80.00 % (8000)"};
        QTest::newRow("a register no parameter is") << frame("01060a100003") << frame("01060a100003") << true << QStringList{"request: write to station 1: register 0x0a10 = 3", "reply: write confirmed: register 0x0a10 = 3"};
        // Function 0x83 is the read function 3 with its high bit set, which marks an exception;
        // the byte after it is the code.
        QTest::newRow("an exception") << kRead << frame("018302") << false << QStringList{"request: read station 1 registers 0–1 (moisture, temperature)", "reply: exception 02 (illegal data address), station 1"};
        QTest::newRow("an exception the standard does not name") << kRead << frame("01830c") << false << QStringList{"request: read station 1 registers 0–1 (moisture, temperature)", "reply: exception 0C (unknown code), station 1"};
        // The request goes to 0xfa, station 250, yet the answer comes from station 5. The address
        // told is the reply's first byte, not the register value 0x000a.
        QTest::newRow("the address") << frame("fa0300000001") << frame("050302000a") << true << QStringList{"request: query the device address (station 250)", "reply: device address 5"};
        QTest::newRow("an address change") << frame("01060b000005") << frame("01060b000005") << true << QStringList{"request: change the device address of station 1 to 5", "reply: write confirmed: device address set to 5"};
        QTest::newRow("a function the sensor does not speak") << frame("011000000001") << QByteArray() << false << QStringList{"request: station 1 function 16 (the sensor knows only functions 3 and 6)"};
        // The pending request is a write, so nothing says which registers these are, and the
        // values appear as plain decimal numbers without names or units.
        QTest::newRow("registers without their request") << kWrite << kReading << false << QStringList{"request: write to station 1: moisture maximum = 90.00 % (9000)", "reply: 2 register(s) from station 1: 3333 2234"};
        // clang-format on
    }

    // A request the window's station sends and the reply the sensor gives it, in time or once
    // the request's time is over, as the command line tells them and as the English traffic
    // log does in its meaning column. (An exception in time the log tells in its verdict.)
    void sameAsTheLog()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(bool, inTime);
        QFETCH(QStringList, meanings);

        // One object has to hear both frames, request first: how it words the reply depends on the
        // request before it.
        FrameMeaning commandLine;
        QStringList told{commandLine.describe(request)};
        if (!reply.isEmpty())
            told << commandLine.describe(reply);
        QCOMPARE(told, meanings);

        StationFixture f;
        const diagnostics::TrafficLog &log = f.station.diagnostics().log();
        // The sensor uses the fixture's pty and the lambda holds references to the fetched row, so
        // both must outlive it. An empty answer keeps it silent until the request times out.
        ScriptedSensor sensor(f.pty,
                              [&](const QByteArray &) { return inTime ? reply : QByteArray(); });
        modbus::RequestHead head{};
        // Copies only the head, so a request must be at least that long; the checksum is left off
        // here and made again from the head.
        std::copy_n(request.cbegin(), head.size(), head.begin());
        // In time, the length is that of the scripted reply, which may be shorter or longer than
        // the normal one. Otherwise it is the normal reply length worked out from the request.
        const auto threshold =
            inTime ? reply.size() : modbus::normalReplyLength(modbus::sealedFrame(head));
        f.lineTalk().unguardedSend(head, int(threshold), {});
        QTRY_COMPARE(sensor.requests.size(), 1);
        // Waits until the request is answered or given up. A late reply written before this point
        // would still be taken as one in time.
        QTRY_VERIFY(!log.awaitsReply());
        if (!inTime)
            f.pty.write(reply);
        // The bytes arrive through the event loop, so the log is read again on each try until its
        // rows match or the wait runs out.
        QTRY_COMPARE(logMeanings(log), meanings);
    }

    // A request the same as the one before it is heard anew once that was answered.
    void theSameWriteAgain()
    {
        FrameMeaning meaning;
        QStringList got;
        for (const QByteArray &f : {kWrite, kWrite, kWrite})
            got << meaning.describe(f);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(got,
                 (QStringList{"request: write to station 1: moisture maximum = 90.00 % (9000)",
                              "reply: write confirmed: moisture maximum = 90.00 % (9000)",
                              "request: write to station 1: moisture maximum = 90.00 % (9000)"}));
    }

    // The command line and the English window name an exception in the same words.
    void exceptionNames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("01") << frame("018301") << "illegal function";
        QTest::newRow("02") << frame("018302") << "illegal data address";
        QTest::newRow("03") << frame("018303") << "illegal data value";
        QTest::newRow("04") << frame("018304") << "server device failure";
        QTest::newRow("05") << frame("018305") << "acknowledge";
        QTest::newRow("06") << frame("018306") << "server device busy";
        QTest::newRow("08") << frame("018308") << "memory parity error";
        QTest::newRow("0A") << frame("01830a") << "gateway path unavailable";
        QTest::newRow("0B") << frame("01830b") << "gateway target device failed to respond";
        // clang-format on
    }

    void exceptionNames()
    {
        // This local variable hides the helper frame(), which therefore cannot be called in this
        // function.
        QFETCH(QByteArray, frame);
        QFETCH(QString, name);
        // A fresh object has heard no request, so the exception must be named from its own bytes
        // alone.
        const QString commandLine = FrameMeaning().describe(frame);
        const QString window = diagnostics::strayMeaning(frame, {});
        // Looks for the name inside the text, since the code and the station stand around it, as
        // in "exception 02 (illegal data address), station 1".
        QVERIFY2(commandLine.contains(name), qPrintable(commandLine));
        QVERIFY2(window.contains(name), qPrintable(window));
    }
};

// Supplies main() with the application object whose event loop the QTRY waits rely on. The moc
// include has to follow the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(FrameMeaningTest)

#include "tst_cli_framemeaning.moc"
