// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "ptypair.h"
#include "sandbox.h"
#include "scriptedsensor.h"
#include "sensorprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// scan finds a sensor at a station and a rate it was not told, on the window's ports.
class ScanTest : public QObject
{
    Q_OBJECT

private slots:
    // The sensor's rate lies among the four that are tried by default, with rates below and above
    // it, so the test can check both that the scan passes over wrong rates and that it stops at
    // the right one.
    void findsAStationAndRateNotTold()
    {
        // The two tests that use --strict-baud skip when the programs run emulated, since the
        // simulator must then know the rate a frame was really sent at.
        if (kProgramsEmulated)
            QSKIP(kNoTermios2);
        SettingsSandbox sandbox;
        // The simulator takes a frame only at its own rate, as a sensor on a real line does;
        // the other port answers nothing at all.
        auto sensor = SensorProcess::simulator({"--station", "7", "--strict-baud"}, 14400);
        auto silent = SensorProcess::simulator({"--fault", "silent"});
        QVERIFY(sensor->isListening() && silent->isListening());
        sandbox.linkPort(3, sensor->devicePath());
        sandbox.linkPort(5, silent->devicePath());

        // Three tries a rate, so that a stall of a loaded machine does not lose the answer.
        CliProcess cli({"scan", "--ports", "COM3,COM5", "--retries", "2"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        // The device path is escaped because it goes into the pattern as plain text. The readings
        // are left open, as the simulator chooses them; only two decimals and the units are
        // required.
        const QRegularExpression row(
            QStringLiteral("^COM3 \\(%1\\) +14400 +7  \\d+\\.\\d\\d %, -?\\d+\\.\\d\\d \u00B0C$")
                .arg(QRegularExpression::escape(sensor->devicePath())));
        QVERIFY2(row.match(cli.outLines().value(1)).hasMatch(), cli.diagnosis());
        QCOMPARE(cli.outLines().size(), 3);
        QCOMPARE(
            cli.outLines()[2],
            QStringLiteral("The window finds %1 as COM3 at 14400 baud.").arg(sensor->devicePath()));
        QVERIFY2(cli.err().contains(QLatin1String("1 sensor(s) found on 2 port(s) at 4 rate(s)")),
                 cli.diagnosis());
        // The rates below were asked and not understood; the one above was never asked.
        QVERIFY(sensor->notedSince(0, QStringLiteral("-- no reply: sent at 4800 baud")));
        QVERIFY(sensor->notedSince(0, QStringLiteral("-- no reply: sent at 9600 baud")));
        // Once a sensor is found on a port, the higher rates are no longer tried there.
        QVERIFY(!sensor->notedSince(0, QStringLiteral("-- no reply: sent at 19200 baud")));
        // A request is 8 bytes, sent at 4 rates with 3 tries each: 96 bytes. The find on the other
        // port must not shorten the search on this one.
        QCOMPARE(silent->receivedSince(0).size(), 8 * 4 * 3);
    }

    // The device is not linked in the sandbox, so the scan has to propose a COM number and the
    // command that links it.
    void pointsTheWindowAtAPortItDoesNotKnow()
    {
        SettingsSandbox sandbox;
        auto sensor = SensorProcess::simulator({}, 19200);
        CliProcess cli(
            {"scan", "--ports", sensor->devicePath(), "--bauds", "19200", "--retries", "2"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        // The number is free, but the back-reference makes the advice and the command name the
        // same one. Both %1 places get the device path, and the multiline option lets the pattern
        // match in the middle of the output.
        const QRegularExpression advice(
            QStringLiteral("^Point the window's COM(\\d+) at %1, then choose 19200 baud there:\n"
                           "  hv7140k ports link COM\\1 %1$")
                .arg(QRegularExpression::escape(sensor->devicePath())),
            QRegularExpression::MultilineOption);
        QVERIFY2(advice.match(cli.out()).hasMatch(), cli.diagnosis());
    }

    void nothingAnswers()
    {
        SettingsSandbox sandbox;
        auto silent = SensorProcess::simulator({"--fault", "silent"});
        // One port that is silent and one that does not exist: the missing one is reported as
        // skipped and does not stop the scan, yet it counts in the total of 2 ports.
        CliProcess cli({"scan", "--ports", silent->devicePath() + ",/dev/ttyUSB-none", "--bauds",
                        "9600,19200"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        // With no find, not even a heading is printed; all that is told goes to the error stream.
        QCOMPARE(cli.out(), QString());
        QVERIFY2(cli.err().contains(QLatin1String("skipped: /dev/ttyUSB-none does not exist")),
                 cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("0 sensor(s) found on 2 port(s) at 2 rate(s)")),
                 cli.diagnosis());
    }

    // Three ways in which a line is not silent and still yields no sensor. Each must be reported
    // with its rate, but the scan ends with exit code 3 as if nothing had answered.
    void whatARateHeardWithoutAFind_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("heard");
        // clang-format off
        QTest::newRow("bad CRC") << "crc" << "at 9600 baud: crc: a reply with a bad CRC";
        QTest::newRow("an echo") << "echo" << "at 9600 baud: echo: the line echoes what is sent";
        QTest::newRow("an address but no reading") << "no reading" << "at 9600 baud: station 7 told its address, but a reading failed: no reply from station 7";
        // clang-format on
    }

    void whatARateHeardWithoutAFind()
    {
        QFETCH(QString, line);
        PtyPair pty;
        ScriptedSensor sensor(pty, [&](const QByteArray &request) {
            if (line == QLatin1String("echo"))
                return request;
            if (line == QLatin1String("crc")) {
                QByteArray reply = readReply(7, {7});
                // Inverting the last byte, part of the CRC, is certain to break the check while
                // the rest of the reply stays well formed.
                reply.back() = char(~reply.back());
                return reply;
            }
            // The query to station 250 is answered with address 7, but the reading then asked of
            // station 7 gets nothing.
            return std::uint8_t(request[0]) == 250 ? readReply(7, {7}) : QByteArray();
        });
        CliProcess cli({"scan", "--ports", pty.slavePath(), "--bauds", "9600"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        QCOMPARE(cli.out(), QString());
        QFETCH(QString, heard);
        QVERIFY2(cli.err().contains(pty.slavePath() + QLatin1Char(' ') + heard), cli.diagnosis());
    }

    // This sensor answers only requests addressed to station 4, so the address query finds nothing
    // and just the sweep over --stations can reach it.
    void sweepFindsAStationThatIgnoresTheQuery()
    {
        SettingsSandbox sandbox;
        PtyPair pty;
        ScriptedSensor sensor(pty, [](const QByteArray &request) {
            // Byte 5 is the low byte of the register count: a request for one register gets 3333
            // alone, one for two gets 2234 as well, shown as 33.33 % and 22.34 °C. The list holds
            // two values, so a larger count would run past its end.
            return request[0] == 4
                       ? readReply(4, QList<std::uint16_t>{3333, 2234}.first(request[5]))
                       : QByteArray();
        });
        CliProcess cli(
            {"scan", "--ports", pty.slavePath(), "--bauds", "9600", "--stations", "1-5"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(cli.outLines().value(1).contains(
                     QRegularExpression(QStringLiteral(" 9600 +4  33.33 %, 22.34 °C$"))),
                 cli.diagnosis());
    }

    void findsAsJson()
    {
        if (kProgramsEmulated)
            QSKIP(kNoTermios2);
        SettingsSandbox sandbox;
        // The strict rate makes the simulator ignore the requests at 9600, so the reported 19200
        // has to come from the second rate tried.
        auto sensor = SensorProcess::simulator({"--station", "9", "--strict-baud"}, 19200);
        CliProcess cli(
            {"scan", "--ports", sensor->devicePath(), "--bauds", "9600,19200", "--json"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        // One find is one line: the heading and the linking advice of the plain output must not
        // mix with the JSON.
        QCOMPARE(cli.outLines().size(), 1);
        const QJsonObject find = QJsonDocument::fromJson(cli.out().toUtf8()).object();
        QCOMPARE(find[QStringLiteral("port")].toString(), sensor->devicePath());
        QCOMPARE(find[QStringLiteral("baud")].toInt(), 19200);
        QCOMPARE(find[QStringLiteral("station")].toInt(), 9);
        // Must be a JSON number, not a number written as a string.
        QVERIFY(find[QStringLiteral("moisture_percent")].isDouble());
    }

    // Neither device is linked, so each needs a COM number of its own. The same number twice would
    // make the second link command replace the first.
    void twoFindsAreNotToldTheSamePort()
    {
        SettingsSandbox sandbox;
        auto first = SensorProcess::simulator({});
        auto second = SensorProcess::simulator({});
        CliProcess cli({"scan", "--ports",
                        first->devicePath() + QLatin1Char(',') + second->devicePath(), "--bauds",
                        "9600"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QSet<QString> ports;
        for (const QString &line : cli.outLines())
            if (line.startsWith(QLatin1String("  hv7140k ports link ")))
                ports.insert(line.section(QLatin1Char(' '), 5, 5));
        QCOMPARE(ports.size(), 2);
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output has to be included here
// after it.
QTEST_GUILESS_MAIN(ScanTest)

#include "tst_cli_scan.moc"
