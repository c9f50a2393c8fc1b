#include "clitest.h"
#include "sandbox.h"
#include "sensorprocess.h"

#include <QRegularExpression>
#include <QTest>

// scan finds a sensor at a station and a rate it was not told, on the window's ports.
class ScanTest : public QObject
{
    Q_OBJECT

private slots:
    void findsAStationAndRateNotTold()
    {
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
        QVERIFY(!sensor->notedSince(0, QStringLiteral("-- no reply: sent at 19200 baud")));
        QCOMPARE(silent->receivedSince(0).size(), 8 * 4 * 3);
    }

    void pointsTheWindowAtAPortItDoesNotKnow()
    {
        SettingsSandbox sandbox;
        auto sensor = SensorProcess::simulator({}, 19200);
        CliProcess cli(
            {"scan", "--ports", sensor->devicePath(), "--bauds", "19200", "--retries", "2"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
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
        CliProcess cli({"scan", "--ports", silent->devicePath() + ",/dev/ttyUSB-none", "--bauds",
                        "9600,19200"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        QCOMPARE(cli.out(), QString());
        QVERIFY2(cli.err().contains(QLatin1String("skipped: /dev/ttyUSB-none does not exist")),
                 cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("0 sensor(s) found on 2 port(s) at 2 rate(s)")),
                 cli.diagnosis());
    }
};

QTEST_GUILESS_MAIN(ScanTest)

#include "tst_cli_scan.moc"
