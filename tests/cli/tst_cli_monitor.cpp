// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "modbus/crc.h"
#include "portlock.h"
#include "ptypair.h"
#include "sensorprocess.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace modbus;
using namespace std::chrono_literals;

namespace {

// Takes a frame in hex without its CRC; sealed() adds the two CRC bytes, so "010300000002" goes
// out as 01 03 00 00 00 02 C4 0B, as the expected lines show.
QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

// Regular expression for the time of day with milliseconds and the two spaces after it. printed()
// puts it before each pattern, so the patterns begin at the first printed byte.
const QString kTime = QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  ");

// Waits until the monitor has printed a line for every pattern, in order.
bool printed(CliProcess &monitor, const QStringList &patterns)
{
    // qWaitFor keeps the event loop running between tries, so the test's timers still fire during
    // the wait. A mismatch means another try until the 30 s are up, then false.
    return QTest::qWaitFor(
        [&] {
            const QStringList lines = monitor.outLines();
            // Too few lines means waiting on, and the check keeps lines[i] within range. Extra
            // lines are not looked at, so a test that minds them must count them itself.
            if (lines.size() < patterns.size())
                return false;
            for (qsizetype i = 0; i < patterns.size(); ++i)
                if (!QRegularExpression(QLatin1Char('^') + kTime + patterns[i] + QLatin1Char('$'))
                         .match(lines[i])
                         .hasMatch())
                    return false;
            return true;
        },
        30000);
}

} // namespace

// monitor listens to conversations it takes no part in: pymodbus as the master of the simulator
// over TCP, and frames the test puts on a pseudo-terminal with the timing a USB adapter gives.
class MonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void pymodbusTalksToTheSimulator()
    {
        auto sensor = SensorProcess::simulator({"--tcp", "0", "--moisture", "30"});
        QVERIFY(sensor->isListening());
        CliProcess monitor({"monitor", "--port", sensor->devicePath()});
        // The traffic must wait for this message: a frame sent before the monitor listens would be
        // missing from its output, and the lines after it would be compared with the wrong
        // patterns.
        QVERIFY2(monitor.waitFor(QStringLiteral("sending nothing")), monitor.diagnosis());

        const QUrl bus(sensor->devicePath());
        QProcess master;
        master.setProcessChannelMode(QProcess::MergedChannels);
        master.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(HV_PYMODBUS_MASTER), bus.host(), QString::number(bus.port())});
        QVERIFY(master.waitForFinished(60000));
        // 77 is the script's sign that pymodbus is absent; a missing interpreter fails at
        // waitForFinished() instead of skipping.
        if (master.exitCode() == 77)
            QSKIP("no pymodbus");
        QVERIFY2(master.exitCode() == 0, master.readAll().constData());

        // The simulator's readings are left open. [0-9A-F ]{17} is six bytes with their spaces, 6
        // x 2 + 5: four of data and two of CRC; {47} is sixteen bytes, 16 x 2 + 15. The write's
        // request and reply have the same bytes (23 28 is 9000), so the bytes alone do not tell
        // which is which.
        const QStringList expected{
            "01 03 00 00 00 02 C4 0B  crc ok  request: read station 1 registers 0–1 \\(moisture, "
            "temperature\\)",
            "01 03 04 [0-9A-F ]{17}  crc ok  reply: moisture \\d+\\.\\d\\d %, temperature "
            "-?\\d+\\.\\d\\d \u00B0C",
            "01 06 0A 04 23 28 [0-9A-F ]{5}  crc ok  request: write to station 1: moisture maximum "
            "= 90.00 % \\(9000\\)",
            "01 06 0A 04 23 28 [0-9A-F ]{5}  crc ok  reply: write confirmed: moisture maximum = "
            "90.00 % \\(9000\\)",
            "01 03 00 02 00 07 A5 C8  crc ok  request: read station 1 registers 2–8 \\(moisture "
            "scale factor, moisture offset, moisture maximum, moisture minimum, temperature slope "
            "LA, temperature offset OF, PT100 resistance\\)",
            "01 03 0E [0-9A-F ]{47}  crc ok  reply: moisture scale factor 1.0000 \\(10000\\), "
            "moisture offset 0.00 % \\(0\\), moisture maximum 90.00 % \\(9000\\), moisture "
            "minimum 0.00 % \\(0\\), temperature slope LA 1.0000 \\(10000\\), temperature offset "
            "OF 0.00 Ω \\(5000\\), PT100 resistance \\d+\\.\\d\\d Ω",
        };
        QVERIFY2(printed(monitor, expected), monitor.diagnosis());
        monitor.interrupt();
        QVERIFY2(monitor.finish(), monitor.diagnosis());
        QCOMPARE(monitor.exitCode(), 0);
        // Only pymodbus's three requests reached the sensor.
        QCOMPARE(sensor->receivedSince(0).size(), 3 * 8);
    }

    void framesThroughAnAdapter()
    {
        PtyPair line;
        CliProcess monitor({"monitor", "--port", line.slavePath(), "--baud", "9600"});
        QVERIFY2(monitor.waitFor(QStringLiteral("sending nothing")), monitor.diagnosis());

        // A request and its reply in one delivery; noise before a reply; a reply with a bad
        // CRC, ended by the silence after it.
        const QByteArray read = frame("010300000002");
        // The data are hundredths: 0D 05 is 3333, printed as 33.33 %, and 08 BA is 2234, printed
        // as 22.34 °C.
        const QByteArray reading = frame("0103040d0508ba");
        QByteArray bad = reading;
        // Inverting the last byte turns ED into 12, so length and data stay right and the CRC
        // alone is wrong.
        bad.back() = char(~bad.back());
        line.write(read + reading);
        QVERIFY2(monitor.waitFor(QStringLiteral("22.34")), monitor.diagnosis());
        // The request before was answered already, so nothing says which registers this reply
        // holds: the expected line gives plain values, 3333 2234, with no names or units.
        line.write(QByteArray::fromHex("ffee") + reading);
        line.write(read);
        QVERIFY2(monitor.waitFor(QStringLiteral("FF EE")), monitor.diagnosis());
        line.write(bad);
        // Without this wait the next request could follow the bad reply with no silence between
        // them, and the silence is what ends a frame whose CRC does not hold.
        QVERIFY2(monitor.waitFor(QStringLiteral("crc BAD")), monitor.diagnosis());
        line.write(read + reading);

        const QStringList expected{
            "01 03 00 00 00 02 C4 0B  crc ok  request: read station 1 registers 0–1 \\(moisture, "
            "temperature\\)",
            "01 03 04 0D 05 08 BA 6E ED  crc ok  reply: moisture 33.33 %, temperature 22.34 "
            "\u00B0C",
            "FF EE  no frame",
            "01 03 04 0D 05 08 BA 6E ED  crc ok  reply: 2 register\\(s\\) from station 1: 3333 "
            "2234",
            "01 03 00 00 00 02 C4 0B  crc ok  request: read station 1 registers 0–1 \\(moisture, "
            "temperature\\)",
            "01 03 04 0D 05 08 BA 6E 12  crc BAD, received 6E 12, computed 6E ED",
            "01 03 00 00 00 02 C4 0B  crc ok  request: read station 1 registers 0–1 \\(moisture, "
            "temperature\\)",
            "01 03 04 0D 05 08 BA 6E ED  crc ok  reply: moisture 33.33 %, temperature 22.34 "
            "\u00B0C",
        };
        QVERIFY2(printed(monitor, expected), monitor.diagnosis());
        // Listening only: the monitor put nothing on the line.
        QCOMPARE(line.received(), QByteArray());
    }

    // A pause inside a reply longer than the adapter's latency: the two pieces make the reply
    // with a good CRC, printed once.
    void replyPausedWithin()
    {
        PtyPair line;
        CliProcess monitor({"monitor", "--port", line.slavePath(), "--baud", "9600"});
        QVERIFY2(monitor.waitFor(QStringLiteral("sending nothing")), monitor.diagnosis());

        const QByteArray read = frame("010300000002");
        const QByteArray reading = frame("0103040d0508ba");
        // The cut falls after 01 03 04 0D: the byte count is in, but only half of the first
        // register. The other five bytes, CRC included, come 30 ms later.
        line.write(read + reading.first(4));
        // A precise timer, as the default kind may be off by 5 %. It fires while printed() runs
        // the event loop, when line and reading, captured by reference, still exist.
        QTimer::singleShot(30ms, Qt::PreciseTimer, [&] { line.write(reading.sliced(4)); });

        const QStringList expected{
            "01 03 00 00 00 02 C4 0B  crc ok  request: read station 1 registers 0–1 \\(moisture, "
            "temperature\\)",
            "01 03 04 0D 05 08 BA 6E ED  crc ok  reply: moisture 33.33 %, temperature 22.34 "
            "\u00B0C",
        };
        QVERIFY2(printed(monitor, expected), monitor.diagnosis());
        monitor.interrupt();
        QVERIFY2(monitor.finish(), monitor.diagnosis());
        // printed() ignores lines past the patterns, so the count is checked apart, and after the
        // end, when no more can be added.
        QVERIFY2(monitor.outLines().size() == expected.size(), monitor.diagnosis());
    }

    // hv7140k monitor | head -n 2: once head has gone, listening is in vain.
    void readerLeaves()
    {
        PtyPair line;
        HeadedCliProcess monitor({"monitor", "--port", line.slavePath(), "--baud", "9600"}, 2);
        QVERIFY2(QTest::qWaitFor([&] { return monitor.err().contains("sending nothing"); }, 30000),
                 monitor.diagnosis());
        // The traffic must repeat: a reader that has gone is noticed on a write to the pipe, so
        // the monitor needs frames to print after its second line.
        QTimer traffic;
        QObject::connect(&traffic, &QTimer::timeout, &traffic,
                         [&] { line.write(frame("010300000002") + frame("0103040d0508ba")); });
        traffic.start(50ms);
        QVERIFY2(monitor.finish(), monitor.diagnosis());
        // SIGPIPE by default kills a process; here the program has to end by itself with status 4
        // and say why.
        QVERIFY2(!monitor.crashed() && monitor.exitCode() == 4, monitor.diagnosis());
        QVERIFY2(monitor.out().count(QLatin1Char('\n')) == 2, monitor.diagnosis());
        QVERIFY2(monitor.err().contains("standard output takes no more: Broken pipe"),
                 monitor.diagnosis());
        QVERIFY2(!QFileInfo::exists(portLockPath(line.slavePath())), monitor.diagnosis());
    }

    void lineLost()
    {
        // The simulator's end of its pseudo-terminal closes with it. (A pair the test opens
        // would stay open: the monitor inherits its descriptor.)
        auto sensor = SensorProcess::simulator({});
        const QString devicePath = sensor->devicePath();
        CliProcess monitor({"monitor", "--port", devicePath});
        QVERIFY2(monitor.waitFor(QStringLiteral("sending nothing")), monitor.diagnosis());
        sensor.reset();
        QVERIFY2(monitor.finish(), monitor.diagnosis());
        // No interrupt was sent: the loss of the line alone has to end the monitor, and with 4
        // instead of the 0 an interrupt gives.
        QVERIFY2(monitor.exitCode() == 4, monitor.diagnosis());
        QVERIFY2(monitor.err().contains(QStringLiteral("hv7140k: the line failed: %1: the device "
                                                       "was unplugged")
                                            .arg(devicePath)),
                 monitor.diagnosis());
    }
};

QTEST_GUILESS_MAIN(MonitorTest)

#include "tst_cli_monitor.moc"
