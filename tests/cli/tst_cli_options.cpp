// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "fifowatch.h"
#include "sandbox.h"
#include "sensorprocess.h"

#include <QRegularExpression>
#include <QTest>

// The command line itself: help for every command, the version, and bad usage or bad input
// refused with exit status 2 before anything reaches the sensor.
class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first test and before the _data functions. If it fails, the tests do not
    // run, so they can count on a listening simulator, the link and comm.set.
    void initTestCase()
    {
        // The window's saved port is the simulator, so that a command that wrongly sent
        // anything would send it there.
        m_sensor = SensorProcess::simulator({});
        QVERIFY(m_sensor->isListening());
        // The 1 in comm.set picks the port linked here as number 1, so the two have to agree; a
        // command given no --port then opens the simulator at 9600 baud.
        m_sandbox.linkPort(1, m_sensor->devicePath());
        m_sandbox.writeCommSet("1,9600\r\n");
    }

    void cleanupTestCase() { m_sensor.reset(); }

    void helpForEveryCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        // clang-format off
        QTest::newRow("program") << QStringList{"--help"} << "[options] command [arguments]";
        QTest::newRow("measure") << QStringList{"measure", "--help"} << "[options] measure";
        QTest::newRow("params") << QStringList{"params", "-h"} << "[options] params [set NAME|INDEX VALUE|save FILE|restore FILE]";
        QTest::newRow("address") << QStringList{"address", "--help"} << "[options] address query|change NEW|assign FIRST";
        QTest::newRow("calibrate") << QStringList{"calibrate", "--help"} << "[options] calibrate RL RH [RA RB]";
        QTest::newRow("scan") << QStringList{"scan", "--help"} << "[options] scan";
        QTest::newRow("monitor") << QStringList{"monitor", "--help"} << "[options] monitor";
        QTest::newRow("ports") << QStringList{"ports", "--help"} << "[options] ports [link COMn DEVICE]";
        QTest::newRow("raw") << QStringList{"raw", "--help"} << "[options] raw read REG COUNT|write REG VALUE";
        // 9000 lies within the range moisture-max takes, so this is a valid write that nothing but
        // --help-all holds back; in the next row address 3 is valid likewise.
        QTest::newRow("--help-all after a write") << QStringList{"params", "set", "moisture-max", "9000", "--help-all"} << "[options] params [set NAME|INDEX VALUE|save FILE|restore FILE]";
        QTest::newRow("-h after a change") << QStringList{"address", "change", "3", "-h"} << "[options] address query|change NEW|assign FIRST";
        // clang-format on
    }

    void helpForEveryCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        // The simulator is shared by the rows and the tests; the mark, set before the command
        // starts, leaves out whatever reached it earlier.
        const qsizetype mark = m_sensor->mark();
        CliProcess cli(arguments);
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        // The program's name, not the path it was started by.
        QCOMPARE(cli.outLines().value(0), QStringLiteral("Usage: hv7140k ") + usage);
        // Help alone: nothing reaches the sensor, whatever else the command line asks.
        QCOMPARE(m_sensor->receivedSince(mark), QByteArray());
        // None of the usage texts contains --help, so this holds only if the list of options is
        // printed too.
        QVERIFY2(cli.out().contains(QLatin1String("--help")), cli.diagnosis());
    }

    // The example follows from the formula: a reading takes 8 bytes out and 9 back, 17 x 10 / 9600
    // = 17.7 ms, then 3.5 x 10 / 9600 = 3.6 ms and 100 ms, in all 121.4 ms, given as 122. Whoever
    // changes the rule must change the example with it.
    void helpStatesTheSharedRules()
    {
        CliProcess cli({"--help"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.out().contains(QLatin1String("(request bytes + reply bytes) x 10 bits / baud "
                                                  "+ 3.5 characters + 100 ms")),
                 cli.diagnosis());
        QVERIFY2(cli.out().contains(QLatin1String("122 ms for a\nreading at 9600 baud")),
                 cli.diagnosis());
        // The \n is part of the match: rewording or rewrapping the help moves the break and fails
        // this check, as it does the one before.
        QVERIFY2(cli.out().contains(QLatin1String("the\nhighest status wins: 4 over 3 over 1")),
                 cli.diagnosis());
    }

    void version()
    {
        CliProcess cli({"--version"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QCOMPARE(cli.exitCode(), 0);
        // The ^ matches at the start of the output alone, and the license must follow on the next
        // line. The version may be any three numbers, so a release does not break the test; with
        // no $ the rest of the text stays open.
        QVERIFY2(QRegularExpression(QStringLiteral("^hv7140k \\d+\\.\\d+\\.\\d+\n"
                                                   "License GPLv3\\+: GNU GPL version 3 or later "))
                     .match(cli.out())
                     .hasMatch(),
                 cli.diagnosis());
    }

    // Each row is a command line and a part of the message it must draw. The test adds no port, so
    // a row that names none would fall back on the simulator saved by initTestCase(), where a
    // wrongly sent request shows.
    void refusedWithNothingSent_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString commSet = m_sandbox.folder() + QStringLiteral("/comm.set");
        // clang-format off
        QTest::newRow("no command") << QStringList{} << "a command is missing";
        QTest::newRow("unknown command") << QStringList{"frob"} << "unknown command \"frob\"";
        QTest::newRow("unknown option") << QStringList{"measure", "--fast"} << "Unknown option 'fast'";
        QTest::newRow("another command's option") << QStringList{"params", "--interval", "5"} << "params does not take --interval";
        QTest::newRow("station 0") << QStringList{"measure", "--station", "0"} << "--station must be a whole number from 1 to 247, not \"0\"";
        // QString::toInt() would accept the plus sign, so the check must be stricter than that
        // conversion.
        QTest::newRow("station +2") << QStringList{"measure", "--station", "+2"} << "--station must be a whole number from 1 to 247, not \"+2\"";
        QTest::newRow("station not a number") << QStringList{"measure", "--station", "one"} << "--station must be a whole number";
        QTest::newRow("count 0") << QStringList{"measure", "--count", "0"} << "--count must be a whole number from 1";
        QTest::newRow("interval 1.5") << QStringList{"measure", "--interval", "1.5"} << "--interval must be a whole number";
        QTest::newRow("time-out 0") << QStringList{"measure", "--timeout", "0"} << "--timeout must be a whole number from 1 to 60000";
        QTest::newRow("11 retries") << QStringList{"measure", "--retries", "11"} << "--retries must be a whole number from 0 to 10";
        QTest::newRow("baud 10") << QStringList{"measure", "--baud", "10"} << "--baud must be a whole number from 50";
        QTest::newRow("csv and json") << QStringList{"measure", "--csv", "--json"} << "--csv and --json exclude each other";
        QTest::newRow("measure with a word") << QStringList{"measure", "now"} << "measure takes no arguments";
        QTest::newRow("bad TCP address") << QStringList{"measure", "--port", "tcp://sensor"} << "is not a TCP address";
        QTest::newRow("port number 0") << QStringList{"measure", "--port", "COM0"} << "\"COM0\" is no port number";
        QTest::newRow("parameter out of range") << QStringList{"params", "set", "moisture-max", "20000"} << "moisture-max 20000 is out of range: the sensor takes register 1000 to 10000 = 10.00 to 100.00 %";
        // The register holds hundredths of an ohm shifted by 50: 0 is -50.00, 5000 is 0.00 and
        // 9500 is 45.00, so 10000 would be 50.00 Ω.
        QTest::newRow("offset OF out of range") << QStringList{"params", "set", "temp-offset", "10000"} << "temp-offset 10000 is out of range: the sensor takes register 0 to 9500 = -50.00 to 45.00 Ω";
        // A value that begins with a dash must reach the range check as a number and not be taken
        // for an option.
        QTest::newRow("negative offset out of range") << QStringList{"params", "set", "moisture-offset", "-1500"} << "moisture-offset -1500 is out of range";
        // 0 is the index of moisture-scale, which is typed as a factor: 7 x 10000 = 70000, more
        // than the 65535 a register holds.
        QTest::newRow("scale beyond a register") << QStringList{"params", "set", "0", "7"} << "moisture-scale 7 is out of range";
        // temp-slope and moisture-scale both store 10000 for 1.0000 but are typed differently, the
        // slope as its register value and the scale as the factor. A value in the wrong form is
        // answered with the right one: 1.5 becomes 15000 here, 12345 becomes 1.2345 in the next
        // row.
        QTest::newRow("the slope as a factor") << QStringList{"params", "set", "temp-slope", "1.5"} << "temp-slope 1.5 is out of range: the sensor takes register 5000 to 15000 = 0.5000 to 1.5000; temp-slope is typed as its register value: 15000 for 1.5";
        QTest::newRow("the scale as a register value") << QStringList{"params", "set", "moisture-scale", "12345"} << "moisture-scale is typed as the factor: 1.2345 for the register value 12345";
        QTest::newRow("the maximum as a percentage") << QStringList{"params", "set", "moisture-max", "90"} << "moisture-max is typed as its register value: 9000 for 90 %";
        QTest::newRow("hardware range 4") << QStringList{"params", "set", "hardware-range", "4"} << "hardware-range 4 is out of range";
        QTest::newRow("unknown parameter") << QStringList{"params", "set", "wetness", "1"} << "no parameter \"wetness\"";
        QTest::newRow("parameter 7") << QStringList{"params", "set", "7", "1"} << "no parameter \"7\"";
        QTest::newRow("value not a number") << QStringList{"params", "set", "moisture-max", "lots"} << "\"lots\" is not a number";
        QTest::newRow("set without a value") << QStringList{"params", "set", "moisture-max"} << "params set takes NAME|INDEX VALUE";
        QTest::newRow("restore without a file") << QStringList{"params", "restore", "/nonexistent/tested.json"} << "/nonexistent/tested.json does not open";
        // Reading /dev/zero never comes to an end, so the kind of file has to be checked before
        // its contents are read.
        QTest::newRow("restore from a device") << QStringList{"params", "restore", "/dev/zero"} << "/dev/zero is not read: it is a device, not a file";
        QTest::newRow("csv with set") << QStringList{"params", "set", "2", "9000", "--csv"} << "--csv and --json go with params alone";
        QTest::newRow("dry run without set") << QStringList{"params", "--dry-run"} << "--dry-run goes with params set";
        // The range is narrower than that of --station, which goes up to 247: a new address may be
        // 35 at the highest.
        QTest::newRow("address 36") << QStringList{"address", "change", "36"} << "the new address must be a whole number from 1 to 35, not \"36\"";
        QTest::newRow("address 0") << QStringList{"address", "change", "0"} << "the new address must be a whole number from 1 to 35";
        QTest::newRow("query with a station") << QStringList{"address", "query", "--station", "3"} << "leave --station out";
        QTest::newRow("address alone") << QStringList{"address"} << "address takes query, change NEW or assign FIRST";
        QTest::newRow("raw write to the address") << QStringList{"raw", "write", "0x0B00", "5"} << "register 2816 is the sensor's address";
        QTest::newRow("raw read of 126") << QStringList{"raw", "read", "0", "126"} << "COUNT must be a whole number from 1 to 125";
        // COUNT is within its own limit, but the last register would be 65535 + 2 - 1 = 65536, one
        // beyond what a 16-bit address can name.
        QTest::newRow("raw read past the end") << QStringList{"raw", "read", "0xFFFF", "2"} << "2 registers from 65535 run past register 65535: from 65535, at most 1 can be read";
        QTest::newRow("raw bad hex") << QStringList{"raw", "write", "0xZZ", "1"} << "REG must be from 0 to 65535, not \"0xZZ\"";
        QTest::newRow("three points") << QStringList{"calibrate", "100", "138.5", "100.5"} << "calibrate takes RL RH RA RB";
        QTest::newRow("resistance not a number") << QStringList{"calibrate", "100", "hot", "100.5", "139"} << "RH must be a resistance in ohm, not \"hot\"";
        // The reading at the high point, 100.4, lies below the 100.5 at the low point: the
        // difference the slope divides by would be -0.1.
        QTest::newRow("readings not rising") << QStringList{"calibrate", "100", "138.5", "100.5", "100.4", "--write"} << "must be above its reading at the low point";
        // The slope is (RH - RL) / (RB - RA) x 10000, here (200 - 100) / (101 - 100) x 10000 =
        // 1000000, far above the 15000 the register takes. The next row leaves --write out and
        // must be refused all the same.
        QTest::newRow("slope out of range") << QStringList{"calibrate", "100", "200", "100", "101", "--write"} << "temp-slope 1000000 is out of range";
        QTest::newRow("slope out of range, not written") << QStringList{"calibrate", "100", "200", "100", "101"} << "temp-slope 1000000 is out of range";
        // The refusal must come without asking the sensor, as even a query would put bytes on the
        // line and fail the row.
        QTest::newRow("the address it has") << QStringList{"address", "change", "1"} << "has that address already";
        QTest::newRow("empty rate") << QStringList{"scan", "--bauds", "9600,,19200"} << "--bauds has an empty item";
        QTest::newRow("scan over TCP") << QStringList{"scan", "--ports", "tcp://127.0.0.1:4001"} << "scan sets the baud rate of each port";
        QTest::newRow("port name COM0") << QStringList{"ports", "link", "COM0", "/dev/null"} << "\"COM0\" is no port name";
        // The device itself would do, so the number alone is wrong; com17 in small letters is
        // reported as COM17.
        QTest::newRow("port beyond the window's") << QStringList{"ports", "link", "com17", m_sensor->devicePath()} << "COM17 is beyond the window's ports: it offers COM1 to COM16";
        // /dev/null is a character device, as a serial port is, so checking for that alone would
        // not tell the two apart.
        QTest::newRow("link to /dev/null") << QStringList{"ports", "link", "COM3", "/dev/null"} << "/dev/null is not a serial port but a device of another kind";
        QTest::newRow("link to a regular file") << QStringList{"ports", "link", "COM3", commSet} << commSet + " is not a serial port but a regular file";
        QTest::newRow("link to a directory") << QStringList{"ports", "link", "COM3", m_sandbox.folder()} << m_sandbox.folder() + " is not a serial port but a directory";
        QTest::newRow("link to nothing") << QStringList{"ports", "link", "COM3", "/dev/nothing-here"} << "/dev/nothing-here does not exist: is the adapter plugged in, and is it the right port? hv7140k ports lists the ports present";
        // clang-format on
    }

    void refusedWithNothingSent()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const qsizetype mark = m_sensor->mark();
        CliProcess cli(arguments);
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().startsWith(QLatin1String("hv7140k: ")), cli.diagnosis());
        // The message is looked for anywhere in the error output, so rows may give a fragment; the
        // program's name, though, has to come first.
        QVERIFY2(cli.err().contains(message), cli.diagnosis());
        // Anything sent would have reached the sensor well before the program ended.
        QCOMPARE(m_sensor->receivedSince(mark), QByteArray());
    }

    void noPortGivenOrSaved()
    {
        // Takes the place of m_sandbox for this command; with the port saved there, measure would
        // find the simulator and succeed.
        SettingsSandbox empty;
        CliProcess cli({"measure"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(
            cli.err().contains(QLatin1String("no port: give --port, or save one in the window")),
            cli.diagnosis());
    }

    // Told at once, without waiting on it for another program to write.
    void savedSettingsInAFifo()
    {
        SettingsSandbox sandbox;
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and the
        // test does not: the command must look at the kind of file before opening it, or it would
        // hang.
        FifoWatch fifo(sandbox.folder() + QStringLiteral("/comm.set"));
        QVERIFY(fifo.isMade());
        CliProcess cli({"measure"});
        QVERIFY2(cli.finish() && cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String(
                     "comm.set cannot be read: it is a FIFO or a socket, not a file")),
                 cli.diagnosis());
        QVERIFY2(!fifo.opened(), "the command waited on the FIFO");
    }

private:
    SettingsSandbox m_sandbox;
    // Empty until initTestCase() starts the simulator; cleanupTestCase() resets it, so the
    // simulator ends with the tests.
    std::unique_ptr<SensorProcess> m_sensor;
};

QTEST_GUILESS_MAIN(OptionsTest)

#include "tst_cli_options.moc"
