// SPDX-License-Identifier: GPL-3.0-or-later
#include "english/english.h"
#include "meaning/frametext.h"
#include "modbus/crc.h"
#include "modbus/rtubytes.h"
#include "peerport.h"
#include "sim/ptydevice.h"
#include "simprocess.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>

using namespace modbus;
using namespace sim;

// The simulator as its own process, over a real pseudo-terminal, with the frames the tool
// sends.
namespace {

// Upper bound in milliseconds for each wait. The QTRY macros poll and go on as soon as their
// condition holds, so the full 20 seconds pass only in a test that fails.
constexpr int kTimeoutMs = 20000;

// Takes the frame in hex without its CRC and lets sealed() complete it: "0103022710" is 5 bytes
// here and 7 on the line.
QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

// Station 1, function 3, two registers from register 0. The CRC is spelled out, so this request
// does not depend on sealed(). The reply is 9 bytes: station, function, byte count, two words of 2
// bytes and the CRC.
const QByteArray kMeasure = QByteArray::fromHex("010300000002c40b");
// The same read for one register, sent to station 0xFA, which is 250. The sensor answers it under
// its own address, so the reply tells which address that is.
const QByteArray kQueryAddress = QByteArray::fromHex("fa03000000019181");

// wordAt() gives an unsigned word, so the cast to 16 signed bits must come before the division.
// The word 64286 becomes -1250 and then -12.5; without the cast it would read as 642.86.
double signedHundredths(QByteArrayView reply, qsizetype at)
{
    return static_cast<std::int16_t>(wordAt(reply, at)) / 100.0;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot of the same name ending
// in _data, if there is one. The tests start a simulator of their own, so a changed address, a
// written parameter or a count of replies cannot reach the next test. The usual path is to start
// the simulator, open its device, send a request and poll for the reply or for a note in the log.
// A failed check returns from the slot at once, and the local objects are then destroyed.
class LineTest : public QObject
{
    Q_OBJECT

private slots:
    void measurement_data()
    {
        QTest::addColumn<double>("moisture");
        QTest::addColumn<double>("temperature");
        QTest::newRow("moist and mild") << 35.0 << 20.0;
        // The negative temperature makes the sensor send a word with its top bit set, which the
        // first row does not reach.
        QTest::newRow("dry and frozen") << 5.0 << -12.5;
    }

    // Sets the conditions on the command line and reads them back as a measurement. With a PT100
    // gain of 1 and an offset of 0 the temperature read can be held against the one set.
    void measurement()
    {
        QFETCH(double, moisture);
        QFETCH(double, temperature);
        SimProcess sim;
        QVERIFY(sim.start({"--moisture", QString::number(moisture), "--temperature",
                           QString::number(temperature), "--pt100-gain", "1", "--pt100-offset", "0",
                           "--seed", "3"}));
        PeerPort peer(sim.devicePath());
        QVERIFY(peer.isOpen());
        peer.send(kMeasure);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 9, kTimeoutMs);
        const QByteArray reply = peer.reply();
        QVERIFY(crcValid(reply));
        QCOMPARE(reply.first(3), QByteArray::fromHex("010304"));
        // The reading is held to a band, not to equality: for 35.0 the moisture word may lie from
        // about 3149 to about 3851. The first word starts at byte 3, behind station, function and
        // byte count, and the second at byte 5.
        QVERIFY(std::abs(wordAt(reply, 3) / 100.0 - moisture) <= 3.51);
        QVERIFY(std::abs(signedHundredths(reply, 5) - temperature) <= 1.71);
        // The log reaches the test by another way than the reply, so it may come later and has to
        // be waited for even though the reply is complete.
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains("rx 01 03 00 00 00 02 C4 0B\n"), kTimeoutMs);
        QVERIFY(sim.log().contains("tx 01 03 04 "));
    }

    // Values are the raw words put on the line, not percentages or degrees.
    void parameterWriteAndReadBack_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("value");
        QTest::newRow("0, moisture scale") << 0 << 12345;
        // A negative value travels as its two's complement: -500 hundredths is 65536 - 500 =
        // 65036.
        QTest::newRow("1, moisture offset -5 %") << 1 << 65036;
        QTest::newRow("2, moisture maximum") << 2 << 8000;
        QTest::newRow("3, moisture minimum") << 3 << 500;
        QTest::newRow("4, slope LA") << 4 << 9974;
        QTest::newRow("5, offset OF") << 5 << 5005;
    }

    // Writes a parameter with function 6 and reads it back with function 3. The two go to
    // different registers: parameter 3 is written at 0x0A06 and read at register 5.
    void parameterWriteAndReadBack()
    {
        QFETCH(int, parameter);
        QFETCH(int, value);
        SimProcess sim;
        QVERIFY(sim.start({}));
        PeerPort peer(sim.devicePath());
        QByteArray write = QByteArray::fromHex("0106");
        // The write registers lie two apart, so the parameter number is doubled here, while the
        // read below adds it to 2 undoubled.
        appendWord(write, std::uint16_t(0x0A00 + 2 * parameter));
        appendWord(write, std::uint16_t(value));
        write = sealed(write);
        peer.send(write);
        // Function 6 is answered by an echo of the whole request. Waiting for it also makes sure
        // that the write is done before the read goes out.
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), write, kTimeoutMs);

        QByteArray read = QByteArray::fromHex("0103");
        appendWord(read, std::uint16_t(2 + parameter));
        appendWord(read, 1);
        peer.send(sealed(read));
        QByteArray expected = QByteArray::fromHex("010302");
        appendWord(expected, std::uint16_t(value));
        // The reply is compared whole, though the echo came through the same port before: reply()
        // holds what has come since the last send, while received() keeps everything.
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), sealed(expected), kTimeoutMs);
    }

    // Moves the sensor from station 1 to station 5 and then shows from three sides that the move
    // took: the query station names 5, a request to 1 stays unanswered, and a request to 5 is
    // answered.
    void addressChangeThenQuery()
    {
        SimProcess sim;
        QVERIFY(sim.start({}));
        PeerPort peer(sim.devicePath());
        // Writes 5 to register 0x0B00. The echo still carries station 1, since it must equal the
        // request byte for byte; the new address shows from the next frame on.
        const QByteArray change = QByteArray::fromHex("01060b0000054bed");
        peer.send(change);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), change, kTimeoutMs);

        peer.send(kQueryAddress);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 7, kTimeoutMs);
        QCOMPARE(peer.reply().first(3), QByteArray::fromHex("050302"));
        QVERIFY(crcValid(peer.reply()));

        // Silence cannot be waited for, so the note in the log stands for it. It also keeps this
        // request and the next apart on the line, where RTU frames are told from one another only
        // by the pause between them.
        peer.send(kMeasure);
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains("no reply: for station 1"), kTimeoutMs);
        peer.send(frame("050300020001"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), frame("0503022710"), kTimeoutMs);
    }

    // A frame the sensor must not answer, followed by one it must: the first bytes to come
    // back are the answer to the second.
    void unansweredFrames_data()
    {
        // The reason is the text that the log gives after "no reply: ", so each row checks why the
        // frame was ignored and not only that it was.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("reason");
        // The measuring request with its last byte 0c in place of 0b, so that nothing but the CRC
        // is wrong.
        QTest::newRow("bad CRC") << QByteArray::fromHex("010300000002c40c") << "bad CRC";
        // The CRC is right here, which leaves the address as the only reason for silence.
        QTest::newRow("another station") << frame("020300000002") << "for station 2";
    }

    void unansweredFrames()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, reason);
        SimProcess sim;
        QVERIFY(sim.start({}));
        PeerPort peer(sim.devicePath());
        peer.send(request);
        // The second request must wait until the first has been judged; otherwise the two could
        // run together into one frame.
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains("-- no reply: " + reason), kTimeoutMs);
        peer.send(frame("010300020001"));
        // Looks at received() and not at reply(), because an answer to the first frame would stand
        // at the front of all the bytes and must not be dropped from the comparison.
        QTRY_VERIFY_WITH_TIMEOUT(peer.received().size() >= 7, kTimeoutMs);
        QCOMPARE(peer.received().first(7), frame("0103022710"));
    }

    // An exception reply is the station, the function with its top bit set and a code: function 4
    // comes back as 84 and function 3 as 83. With the CRC that makes 5 bytes.
    void exceptions_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // clang-format off
        QTest::newRow("function 4: illegal function") << frame("010400000002") << frame("018401");
        QTest::newRow("register 9: illegal data address") << frame("010300090001") << frame("018302");
        // Register 0 exists, as the measuring request reads it, so the refusal can only be about
        // the count.
        QTest::newRow("count 0: illegal data value") << frame("010300000000") << frame("018303");
        // clang-format on
    }

    void exceptions()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        SimProcess sim;
        QVERIFY(sim.start({}));
        PeerPort peer(sim.devicePath());
        peer.send(request);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), reply, kTimeoutMs);
    }

    // Every second reply shows the fault; the first shows that the others stay good.
    void faults_data()
    {
        // The columns after the fault describe the second reply, the one that carries it. A
        // minimum of 0 ms asks nothing of the timing.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("head"); // how the reply after any noise begins
        QTest::addColumn<bool>("crcGood");
        QTest::addColumn<int>("minLatencyMs");
        QTest::addColumn<int>("minSpreadMs");
        const QByteArray measured = QByteArray::fromHex("010304");
        // clang-format off
        QTest::newRow("bad CRC") << "bad-crc" << 9 << measured << false << 0 << 0;
        // All 9 bytes arrive and the CRC is good; only the gap gives the fault away. The bound of
        // 290 ms leaves 10 ms for the clock of the receiving side.
        QTest::newRow("split") << "split=300" << 9 << measured << true << 0 << 290;
        // 4 bytes of noise before a good reply of 9 make 13.
        QTest::newRow("noise") << "noise=4" << 13 << measured << true << 0 << 0;
        QTest::newRow("late") << "late=400" << 9 << measured << true << 400 << 0;
        // The value of the fault is the exception code, so 6 comes back as 018306 and, with its
        // CRC, is 5 bytes long.
        QTest::newRow("exception") << "exception=6" << 5 << QByteArray::fromHex("018306") << true << 0 << 0;
        // clang-format on
    }

    // Sends the same request twice to a simulator whose fault strikes every second reply. The
    // first reply has to be complete before the second request goes out, or the lengths and times
    // measured below would mix both.
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, length);
        QFETCH(QByteArray, head);
        QFETCH(bool, crcGood);
        QFETCH(int, minLatencyMs);
        QFETCH(int, minSpreadMs);
        SimProcess sim;
        QVERIFY(sim.start({"--fault", fault + "/2"}));
        PeerPort peer(sim.devicePath());
        peer.send(kMeasure);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 9, kTimeoutMs);
        QVERIFY(crcValid(peer.reply()));

        peer.send(kMeasure);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), length, kTimeoutMs);
        // Only the noise row is 13 bytes long; the last 9 of them are the reply itself. In the
        // other rows the reply is taken whole.
        const QByteArray reply = peer.reply().right(length == 13 ? 9 : length);
        QCOMPARE(reply.first(3), head);
        QCOMPARE(crcValid(reply), crcGood);
        QVERIFY2(peer.latencyMs() >= minLatencyMs, qPrintable(QString::number(peer.latencyMs())));
        QVERIFY2(peer.spreadMs() >= minSpreadMs, qPrintable(QString::number(peer.spreadMs())));
        // The log names the fault with its value but without the "/2" that was added on the
        // command line.
        QVERIFY(sim.log().contains("-- fault: " + fault));
    }

    // The second of three requests goes unanswered. The third is there to show it: its answer must
    // follow directly on the first one.
    void silentFaultSkipsAReply()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fault", "silent/2"}));
        PeerPort peer(sim.devicePath());
        peer.send(kMeasure);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 9, kTimeoutMs);
        peer.send(kMeasure);
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains("-- fault: silent"), kTimeoutMs);
        peer.send(frame("010300020001"));
        // 9 bytes for the measurement and 7 for the register. Had the second request been
        // answered, its bytes would stand at offset 9 in place of the register's.
        QTRY_VERIFY_WITH_TIMEOUT(peer.received().size() >= 9 + 7, kTimeoutMs);
        QCOMPARE(peer.received().sliced(9, 7), frame("0103022710"));
    }

    // With --strict-baud a frame sent at another rate is not understood, as on a real line.
    void strictBaudHearsOnlyItsRate()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--baud", "19200", "--strict-baud"}));
        {
            // PeerPort sends at 9600 baud, as the expected note says. The block closes this port
            // before the same device is opened again at the other rate.
            PeerPort wrongRate(sim.devicePath());
            wrongRate.send(kMeasure);
            QTRY_VERIFY_WITH_TIMEOUT(
                sim.log().contains(QLatin1String("-- no reply: sent at 9600 baud, the sensor runs "
                                                 "at 19200")),
                kTimeoutMs);
            // Checked after the note has come, when the simulator has already decided not to
            // answer.
            QCOMPARE(wrongRate.reply(), QByteArray());
        }

        // A plain QSerialPort, because this half of the test has to set the rate itself.
        QSerialPort rightRate(sim.devicePath());
        rightRate.setBaudRate(19200);
        QVERIFY(rightRate.open(QIODevice::ReadWrite));
        rightRate.write(kMeasure);
        QByteArray reply;
        // The macro evaluates its expression again on each poll, so the bytes are gathered across
        // polls. An extra evaluation does no harm, since readAll() hands out only what has arrived
        // since.
        QTRY_COMPARE_WITH_TIMEOUT((reply += rightRate.readAll()).size(), 9, kTimeoutMs);
        QVERIFY(crcValid(reply));
    }

    // The tool closes its port and opens it again, as an operator switching ports does.
    void servesAPeerThatReopens()
    {
        SimProcess sim;
        QVERIFY(sim.start({}));
        // The peer is destroyed at the end of each round, which leaves the pseudo-terminal without
        // a holder of its slave side. On Linux the master then reads an error until someone opens
        // the slave again, and the simulator has to outlast that.
        for (int round = 0; round < 3; ++round) {
            PeerPort peer(sim.devicePath());
            QVERIFY(peer.isOpen());
            peer.send(frame("010300020001"));
            QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), frame("0103022710"), kTimeoutMs);
        }
    }

    // Attached to a serial port, as on a real RS-485 line; here the port is the slave side
    // of a pseudo-terminal whose master end the test holds.
    void servesASerialDevice()
    {
        // The roles are turned round: the test holds the master end and the simulator opens the
        // slave. The line is declared before the simulator, so it is destroyed after it.
        PtyDevice line;
        QVERIFY2(line.create(), qPrintable(line.errorString()));
        QByteArray received;
        // Connected before the simulator starts, so that no byte from the line is missed. The
        // lambda holds a reference to the local array, and both it and the line end with this
        // slot.
        connect(&line, &QIODevice::readyRead, this, [&] { received += line.readAll(); });
        SimProcess sim;
        QVERIFY(sim.start({"--device", line.slavePath()}));
        line.write(frame("010300020001"));
        QTRY_COMPARE_WITH_TIMEOUT(received, frame("0103022710"), kTimeoutMs);
    }

    void linkLivesWithTheSimulator_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    // Follows the link from its making to its removal. It must point at the simulator's device,
    // serve a peer that opens the port through it, and be gone once a signal has ended the
    // process.
    void linkLivesWithTheSimulator()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The link is made below this directory, so the test neither finds nor leaves anything in
        // the user's own configuration.
        environment.insert("XDG_CONFIG_HOME", config.path());
        SimProcess sim;
        QVERIFY(sim.start({"--link", "COM7"}, environment));
        const QString link = config.filePath("hv7140k-tool/ports/COM7");
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.devicePath());
        {
            // The link is resolved first, so the peer opens the device it points at. The block
            // closes the port before the signal is sent.
            PeerPort peer(QFileInfo(link).canonicalFilePath());
            peer.send(kMeasure);
            QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 9, kTimeoutMs);
        }
        // QProcess can send only SIGTERM and SIGKILL, so the other signals need kill() itself.
        QCOMPARE(::kill(pid_t(sim.process().processId()), signalNumber), 0);
        QVERIFY(sim.process().waitForFinished(kTimeoutMs));
        // A process that a signal kills outright is reported as CrashExit. A normal exit with code
        // 0 therefore shows that the simulator caught the signal and shut down by itself.
        QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.process().exitCode(), 0);
        // isSymLink() looks at the link itself. exists() would follow it, and a link left behind
        // with its device gone would then pass as removed.
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    // hv7140k-sim --link COM7 | head -n 3: its log's reader gone, the simulator serves on, and
    // a signal still ends it with its link removed.
    void servesOnWithoutTheReaderOfItsLog()
    {
        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        // A bare QProcess and not a SimProcess, since the standard output has to go to another
        // process and not to the test.
        QProcess sim;
        QProcess head;
        sim.setProcessEnvironment(environment);
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The pipe between the two has to be set up before either process starts.
        sim.setStandardOutputProcess(&head);
        head.start(QStringLiteral("head"), {QStringLiteral("-n"), QStringLiteral("3")});
        sim.start(QStringLiteral(HV_SIM_PATH), {QStringLiteral("--link"), QStringLiteral("COM7")});
        // head ends after three lines and takes the only reading end of the pipe with it. From
        // then on a write to the log fails with EPIPE and raises SIGPIPE, which by default kills
        // the writer.
        QVERIFY(head.waitForFinished(kTimeoutMs));
        const QString link = config.filePath("hv7140k-tool/ports/COM7");
        QVERIFY(QFileInfo(link).isSymLink());
        {
            PeerPort peer(QFileInfo(link).canonicalFilePath());
            // The first one's note in the log finds the pipe closed.
            for (int i = 0; i < 2; ++i) {
                peer.send(kMeasure);
                QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 9, kTimeoutMs);
            }
        }
        QCOMPARE(::kill(pid_t(sim.processId()), SIGTERM), 0);
        QVERIFY(sim.waitForFinished(kTimeoutMs));
        // Death by SIGPIPE or by an unhandled SIGTERM would show here as CrashExit.
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    // Each message is a part of what the simulator must print to standard error. Most rows quote
    // the refused value as well, so the user sees which piece of the option was meant.
    void refusesBadOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("unknown fault") << QStringList{"--fault", "crash"} << "unknown fault";
        QTest::newRow("station 0") << QStringList{"--station", "0"} << "--station takes stations from 1 to 247";
        QTest::newRow("station 248 in a range") << QStringList{"--station", "240-248"} << "not \"240-248\"";
        QTest::newRow("range backwards") << QStringList{"--station", "1,3-2"} << "not \"3-2\"";
        // The list splits into "1", "" and "2", and the empty item in the middle is the one
        // refused.
        QTest::newRow("empty item") << QStringList{"--station", "1,,2"} << "not \"\"";
        // Station 2 is named once within the range 1-3 and once by itself.
        QTest::newRow("station twice") << QStringList{"--station", "1-3,2"} << "--station names station 2 twice";
        QTest::newRow("baud not a number") << QStringList{"--baud", "fast"} << "--baud";
        QTest::newRow("link not a port") << QStringList{"--link", "LPT1"} << "--link";
        QTest::newRow("link with a device") << QStringList{"--device", "/dev/null", "--link", "COM1"} << "--link";
        QTest::newRow("TCP host not an address") << QStringList{"--tcp", "sensor:502"} << "--tcp wants PORT or HOST:PORT";
        QTest::newRow("TCP port too high") << QStringList{"--tcp", "70000"} << "--tcp wants PORT or HOST:PORT";
        QTest::newRow("TCP with a link") << QStringList{"--tcp", "0", "--link", "COM1"} << "--tcp listens instead of a line";
        QTest::newRow("strict baud on TCP") << QStringList{"--tcp", "0", "--strict-baud"} << "--strict-baud is for the pseudo-terminal";
        // NaN parses as a number, but every ordering comparison with it is false, so a test for
        // "below 0 or above 100" alone would let it through.
        QTest::newRow("moisture NaN") << QStringList{"--moisture", "nan"} << "--moisture must be a number from 0 to 100, not \"nan\"";
        QTest::newRow("moisture above 100") << QStringList{"--moisture", "100.5"} << "--moisture must be a number from 0 to 100, not \"100.5\"";
        QTest::newRow("temperature minus infinity") << QStringList{"--temperature", "-inf"} << "--temperature must be a number from -50 to 200, not \"-inf\"";
        QTest::newRow("PT100 gain NaN") << QStringList{"--pt100-gain", "nan"} << "--pt100-gain must be a number from 0.5 to 1.5, not \"nan\"";
        // 1e999 lies beyond the largest double, about 1.8e308.
        QTest::newRow("PT100 offset past a double") << QStringList{"--pt100-offset", "1e999"} << "--pt100-offset must be a number from -50 to 50, not \"1e999\"";
        QTest::newRow("baud with a unit") << QStringList{"--baud", "9600baud"} << "--baud must be a whole number from 50 to 4000000, not \"9600baud\"";
        QTest::newRow("baud with a fraction") << QStringList{"--baud", "9600.5"} << "--baud must be a whole number from 50 to 4000000, not \"9600.5\"";
        QTest::newRow("delay past 64 bits") << QStringList{"--delay", "99999999999999999999"} << "--delay must be a whole number from 0 to 60000, not \"99999999999999999999\"";
        // 2 to the power of 32, one more than the highest seed; cut to 32 bits it would become 0.
        QTest::newRow("seed past 32 bits") << QStringList{"--seed", "4294967296"} << "--seed must be a whole number from 0 to 4294967295, not \"4294967296\"";
        QTest::newRow("seed negative") << QStringList{"--seed", "-1"} << "--seed must be a whole number from 0 to 4294967295, not \"-1\"";
        QTest::newRow("late past an int") << QStringList{"--fault", "late=99999999999"} << "the value of fault late must be a whole number from 0 to 60000, not \"99999999999\"";
        // 4294967316 is 2 to the power of 32 plus 20. Cut to 32 bits it would be 20, a value
        // within the range, so the check has to come before any narrowing.
        QTest::newRow("split wrapping to 20") << QStringList{"--fault", "split=4294967316"} << "the value of fault split must be a whole number from 0 to 60000, not \"4294967316\"";
        QTest::newRow("every Nth past an int") << QStringList{"--fault", "noise/99999999999"} << "fault noise: N must be a whole number from 1 to 2147483647, not \"99999999999\"";
        QTest::newRow("chance above 1") << QStringList{"--fault", "noise@1.5"} << "fault noise: P must be a number from 0 to 1, not \"1.5\"";
        // clang-format on
    }

    // Standard error is read after the process has ended, when all of it is there. A simulator
    // that accepted the options would go on serving, and the wait would fail.
    void refusesBadOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess sim;
        sim.start(HV_SIM_PATH, arguments);
        QVERIFY(sim.waitForFinished(kTimeoutMs));
        // Exit code 2 marks refused options, apart from the 0 of a run ended by a signal.
        QCOMPARE(sim.exitCode(), 2);
        const QString error = QString::fromUtf8(sim.readAllStandardError());
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // The counterpart of the refusals: the end values themselves belong to the ranges.
    void takesValuesAtTheEndsOfTheirRanges_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // clang-format off
        QTest::newRow("lowest") << QStringList{"--moisture", "0", "--temperature", "-50", "--pt100-gain", "0.5", "--pt100-offset", "-50", "--seed", "0", "--delay", "0", "--fault", "late=0@0"};
        // 4294967295 is the highest unsigned 32-bit number and 2147483647 the highest signed one,
        // so a narrower type on the way would show here. The two faults also show that the option
        // may be given more than once.
        QTest::newRow("highest") << QStringList{"--moisture", "100", "--temperature", "200", "--pt100-gain", "1.5", "--pt100-offset", "50", "--seed", "4294967295", "--delay", "60000", "--fault", "late=60000/2147483647", "--fault", "noise=256@1"};
        // clang-format on
    }

    void takesValuesAtTheEndsOfTheirRanges()
    {
        QFETCH(QStringList, arguments);
        SimProcess sim;
        QVERIFY(sim.start(arguments));
    }

    // Checks by key words that the help covers options, registers, the query station and the
    // syntax of faults and station lists, without fixing its wording.
    void helpExplainsTheSensor()
    {
        QProcess sim;
        sim.start(HV_SIM_PATH, {"--help"});
        QVERIFY(sim.waitForFinished(kTimeoutMs));
        const QString help = QString::fromUtf8(sim.readAllStandardOutput());
        for (const char *topic : {"--link", "--device", "0x0A00", "0x0B00", "250", "resistance",
                                  "R_corr", "--seed", "split=MS", "/N", "@P", "PROFILE", "1-3,7"})
            QVERIFY2(help.contains(topic), topic);
    }

    // The simulator names the parameters and their values as the tool does, in English.
    void helpNamesTheParametersAsTheTool()
    {
        // Installed before parameterName() is called, so that the names expected in this process
        // are the English ones the simulator prints.
        english::install();
        QProcess sim;
        sim.start(HV_SIM_PATH, {"--help"});
        QVERIFY(sim.waitForFinished(kTimeoutMs));
        const QStringList lines = QString::fromUtf8(sim.readAllStandardOutput()).split('\n');
        for (const sensor::ParameterInfo &info : sensor::parameters()) {
            // A row starts with four spaces, the parameter's number, two spaces and its name; what
            // follows the name is left open.
            const QString row = QStringLiteral("    %1  %2")
                                    .arg(int(info.parameter))
                                    .arg(meaning::parameterName(info.parameter));
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const QString &l) { return l.startsWith(row); });
            // Also guards the dereference below, as a failed check leaves the slot.
            QVERIFY2(line != lines.end(), qPrintable(row));
            // For this one parameter the end of the row is checked too: the raw value 5000 and the
            // text the tool shows for it must agree.
            if (info.parameter == sensor::Parameter::TempOffset)
                QVERIFY2(line->endsWith(QStringLiteral(" 5000 = ") +
                                        meaning::parameterValueText(info.parameter, 5000)),
                         qPrintable(*line));
        }
    }
};

QTEST_GUILESS_MAIN(LineTest)

#include "tst_sim_line.moc"
