// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "modbus/crc.h"
#include "portlock.h"
#include "ptypair.h"
#include "sandbox.h"
#include "scriptedsensor.h"
#include "sensorprocess.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace modbus;

namespace {

// A PT100 measured without error, so that the sensor reports the soil's own temperature.
const QStringList kExactPt100{"--pt100-gain", "1", "--pt100-offset", "0"};
// Capture 1 is the local time, 2 the moisture and 3 the temperature. Only the temperature may
// carry a minus sign, and both values have exactly two decimals, so 30 has to be printed as 30.00.
const QRegularExpression kTextRow(QStringLiteral(
    "^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})  moisture (\\d+\\.\\d\\d) %  "
    "temperature (-?\\d+\\.\\d\\d) \u00B0C$"));
// The machine-readable formats add the offset from UTC in digits, as in +02:00; a time that ends
// in Z, or in nothing, does not match.
const QRegularExpression kIsoTime(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));

// The registers of the last reading reply the sensor sent, as hundredths.
std::pair<int, int> lastReading(const SensorProcess &sensor, qsizetype mark)
{
    // The mark has to be taken before the run that is looked at, and at least one whole reply must
    // have been sent since, as the indexes below are not checked against the size.
    const QByteArray sent = sensor.sentSince(mark);
    // A reply with two registers is nine bytes long: station, function, byte count, four bytes of
    // data and two of CRC. Taking them from the right skips whatever was sent earlier.
    const QByteArray reply = sent.right(9);
    // Each char goes through uint8_t first, as a plain char may be signed and a byte from 0x80 up
    // would count as negative. The temperature is then read as signed: FE 0C is 254 * 256 + 12 =
    // 65036, which becomes -500, or -5.00 degrees.
    return {std::uint8_t(reply[3]) * 256 + std::uint8_t(reply[4]),
            std::int16_t(std::uint8_t(reply[5]) * 256 + std::uint8_t(reply[6]))};
}

int hundredths(const QString &text)
{
    // Rounded rather than cut off, since decimals are rarely exact in binary: 0.29 * 100 comes out
    // just under 29, and a plain conversion to int would make it 28.
    return qRound(text.toDouble() * 100);
}

} // namespace

// measure against the simulated sensor on a pseudo-terminal, over TCP and Modbus TCP, against
// pymodbus, and against sensors the test plays: every output format, every kind of failure, the
// summary.
class MeasureTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the suffix _data first and then runs the test of the same name
    // once for each row; QFETCH finds the columns by their names, so the two must agree.
    void oneReading_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<int>("baud");
        QTest::newRow("pseudo-terminal, 9600") << QStringList{} << 9600;
        QTest::newRow("pseudo-terminal, 19200") << QStringList{} << 19200;
        QTest::newRow("TCP, 9600") << QStringList{"--tcp", "0"} << 9600;
        QTest::newRow("Modbus TCP, 19200") << QStringList{"--modbus-tcp", "0"} << 19200;
    }

    void oneReading()
    {
        QFETCH(QStringList, line);
        QFETCH(int, baud);
        // The rate goes to the simulator here and to the command below, so that both ends of the
        // line agree on it.
        auto sensor = SensorProcess::simulator(
            line + kExactPt100 + QStringList{"--moisture", "30", "--temperature", "-5"}, baud);
        QVERIFY(sensor->isListening());
        // Taken before the command starts, so that receivedSince() and sentSince() cover the whole
        // of this run.
        const qsizetype mark = sensor->mark();
        CliProcess cli(
            {"measure", "--port", sensor->devicePath(), "--baud", QString::number(baud)});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        QCOMPARE(cli.outLines().size(), 1);
        const QRegularExpressionMatch row = kTextRow.match(cli.outLines().first());
        QVERIFY2(row.hasMatch(), cli.diagnosis());
        // The row's time carries no offset, so it is parsed as local time and held against the
        // local clock. Up to a minute of difference either way is allowed, for a slow machine.
        QVERIFY(
            qAbs(QDateTime::fromString(row.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                     .msecsTo(QDateTime::currentDateTime())) < 60000);
        // The request the window sends for a reading, and exactly what the sensor answered.
        QCOMPARE(sensor->receivedSince(mark), QByteArray::fromHex("010300000002c40b"));
        const auto [moisture, temperature] = lastReading(*sensor, mark);
        // Compared as whole hundredths with what went over the line, so there is no tolerance: a
        // reply of 3012 has to be printed as 30.12.
        QCOMPARE(hundredths(row.captured(2)), moisture);
        QCOMPARE(hundredths(row.captured(3)), temperature);
        // Against the values the simulator was started with the check is loose: 26.4 to 33.6 %
        // passes for 30, and -6.8 to -3.2 degrees for -5. The exact comparison is the one above,
        // with the reply's registers.
        QVERIFY(qAbs(row.captured(2).toDouble() - 30) < 3.6);
        QVERIFY(qAbs(row.captured(3).toDouble() + 5) < 1.8);
        // A single reading ends without a summary.
        QCOMPARE(cli.err(), QString());
    }

    void seriesAsCsvAndJson()
    {
        // Station 4 rather than 1, the station a command asks when none is given, so that the
        // station column proves the option was used.
        auto sensor = SensorProcess::simulator({"--station", "4"}, 19200);
        const QStringList common{"measure", "--port",  sensor->devicePath(),
                                 "--baud",  "19200",   "--station",
                                 "4",       "--count", "3"};
        CliProcess csv(common + QStringList{"--csv"});
        QVERIFY2(csv.finish() && csv.exitCode() == 0, csv.diagnosis());
        const QStringList rows = csv.outLines();
        // The header and one row for each of the three readings.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringLiteral("time,port,station,moisture_percent,temperature_celsius,"
                                         "status,detail"));
        for (const QString &row : rows.sliced(1)) {
            // Splitting at each comma is enough only because a good reading has an empty detail,
            // with no quoted text that could hold a comma. The empty last cell still counts, which
            // makes seven.
            const QStringList cells = row.split(QLatin1Char(','));
            QCOMPARE(cells.size(), 7);
            QVERIFY2(kIsoTime.match(cells[0]).hasMatch(), qPrintable(row));
            QCOMPARE(cells[1], sensor->devicePath());
            QCOMPARE(cells[2], QStringLiteral("4"));
            QVERIFY2(cells[3].contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$"))),
                     qPrintable(row));
            QCOMPARE(cells[5], QStringLiteral("ok"));
            QCOMPARE(cells[6], QString());
        }
        // The summary goes to standard error, so a program that reads the rows from standard
        // output never has to tell it from data.
        QVERIFY2(csv.err().contains(QLatin1String("hv7140k: 3 sent, 3 answered; latency min ")),
                 csv.diagnosis());

        CliProcess json(common + QStringList{"--json"});
        QVERIFY2(json.finish() && json.exitCode() == 0, json.diagnosis());
        // One line fewer than in CSV for the same count: each line is an object that names its own
        // fields, and there is no header.
        QCOMPARE(json.outLines().size(), 3);
        for (const QString &row : json.outLines()) {
            // A line that is not valid JSON gives an empty object here, and the checks below then
            // fail on the missing fields.
            const QJsonObject object = QJsonDocument::fromJson(row.toUtf8()).object();
            QVERIFY2(kIsoTime.match(object[QStringLiteral("time")].toString()).hasMatch(),
                     qPrintable(row));
            QCOMPARE(object[QStringLiteral("port")].toString(), sensor->devicePath());
            QCOMPARE(object[QStringLiteral("station")].toInt(), 4);
            // Asks for a JSON number: a value written as a string, or left out, would fail.
            QVERIFY(object[QStringLiteral("moisture_percent")].isDouble());
            QVERIFY(object[QStringLiteral("temperature_celsius")].isDouble());
            QCOMPARE(object[QStringLiteral("status")].toString(), QStringLiteral("ok"));
        }
    }

    // The simulator as a soil profile of three sensors on one line: one reading a station,
    // each 3 points moister than the one above, the simulator's step a layer.
    void aSoilProfile_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::newRow("pseudo-terminal") << QStringList{};
        QTest::newRow("TCP") << QStringList{"--tcp", "0"};
        QTest::newRow("Modbus TCP") << QStringList{"--modbus-tcp", "0"};
    }

    void aSoilProfile()
    {
        QFETCH(QStringList, line);
        auto sensor = SensorProcess::simulator(line + QStringList{"--station", "1-3"});
        QVERIFY(sensor->isListening());
        CliProcess cli({"measure", "--station", "1-3", "--json", "--port", sensor->devicePath()});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QCOMPARE(cli.outLines().size(), 3);
        // A negative value stands for "no row yet", so that the first station has nothing to be
        // compared with.
        double above = -1;
        for (int i = 0; i < 3; ++i) {
            const QJsonObject row = QJsonDocument::fromJson(cli.outLines()[i].toUtf8()).object();
            // The rows have to come in the order of the stations, as the comparison with the row
            // above relies on it.
            QCOMPARE(row[QStringLiteral("station")].toInt(), i + 1);
            QCOMPARE(row[QStringLiteral("status")].toString(), QStringLiteral("ok"));
            const double moisture = row[QStringLiteral("moisture_percent")].toDouble();
            // The step may be off by less than half a point: after 20.0 a moisture of 23.4 passes,
            // 23.6 does not.
            QVERIFY2(above < 0 || qAbs(moisture - above - 3) < 0.5, cli.diagnosis());
            above = moisture;
        }
    }

    void intervalKeepsItsGrid()
    {
        if (kProgramsEmulated)
            QSKIP("under qemu-user the first exchange takes longer than the others");
        auto sensor = SensorProcess::simulator({}, 19200);
        CliProcess cli({"measure", "--port", sensor->devicePath(), "--baud", "19200", "--interval",
                        "100", "--count", "5", "--csv"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        // The header and five readings.
        QCOMPARE(cli.outLines().size(), 6);
        // No grid point comes early: the readings are at least an interval apart on average,
        // and none less than half of one after the one before.
        QList<QDateTime> times;
        // The time is the first cell. ISODateWithMs keeps the milliseconds, without which gaps of
        // 100 ms could not be measured.
        for (const QString &row : cli.outLines().sliced(1))
            times << QDateTime::fromString(row.section(QLatin1Char(','), 0, 0), Qt::ISODateWithMs);
        // A reading that is stamped late shortens the gap to the next without moving the grid: one
        // due at 100 ms but stamped at 140 leaves 60 ms until the one at 200, which passes.
        for (qsizetype i = 1; i < times.size(); ++i)
            QVERIFY2(times[i - 1].msecsTo(times[i]) >= 50, cli.diagnosis());
        // Five readings span four intervals, 400 ms; the 10 ms less allow for a first reading
        // stamped a little late.
        QVERIFY2(times.first().msecsTo(times.last()) >= 390, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("5 sent, 5 answered")), cli.diagnosis());
    }

    void failures_data()
    {
        // faults go to the simulator and options to the command. status is the word in the CSV
        // row, text a part of the readable output, and exit the exit code both runs must end with:
        // 3 where no valid reply came, 1 where the sensor itself refused.
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("exit");
        // clang-format off
        QTest::newRow("time-out") << QStringList{"--fault", "silent"} << QStringList{} << "timeout" << "timeout: no reply from station 1 within 122 ms. Is the sensor powered and wired" << 3;
        // The bytes that did arrive are listed in the message, which tells a reply broken off from
        // a sensor that says nothing at all.
        QTest::newRow("time-out after part of a reply") << QStringList{"--fault", "split=900"} << QStringList{"--timeout", "150"} << "timeout" << "no reply from station 1 within 150 ms; 4 byte(s) arrived: 01 03 04 " << 3;
        QTest::newRow("late") << QStringList{"--fault", "late=250"} << QStringList{"--timeout", "150"} << "late" << "late: a reply came 1" << 3;
        // The text stops before the bytes received, as they depend on the reading.
        QTest::newRow("CRC") << QStringList{"--fault", "bad-crc"} << kPatient << "crc" << "crc: a reply with a bad CRC: received " << 3;
        QTest::newRow("exception") << QStringList{"--fault", "exception=4"} << kPatient << "server-device-failure" << "the sensor refused the request: exception 04 (server device failure)" << 1;
        // The number is decimal in the fault and in the status but hexadecimal in the text: 12 is
        // shown as 0C.
        QTest::newRow("an exception the standard does not name") << QStringList{"--fault", "exception=12"} << kPatient << "exception-12" << "the sensor refused the request: exception 0C (unknown code)" << 1;
        // clang-format on
    }

    void failures()
    {
        QFETCH(QStringList, faults);
        QFETCH(QStringList, options);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(int, exit);
        // A sensor each, so that what is late for one run does not reach the next.
        auto sensor = SensorProcess::simulator(faults);
        auto another = SensorProcess::simulator(faults);
        // Without retries a reading is a single request, so the failure reported is the one the
        // fault caused and the run does not wait for further attempts.
        const QStringList common = QStringList{"measure", "--retries", "0"} + options;
        CliProcess readable(common + QStringList{"--port", sensor->devicePath()});
        QVERIFY2(readable.finish(), readable.diagnosis());
        QVERIFY2(readable.exitCode() == exit, readable.diagnosis());
        QVERIFY2(readable.out().contains(text), readable.diagnosis());
        // Two readings, as the summary checked at the end belongs to a series: a single reading
        // ends without one.
        CliProcess csv(common +
                       QStringList{"--port", another->devicePath(), "--csv", "--count", "2"});
        // Row 0 is the header, so value(1) is the first reading. Where a row is missing, value()
        // gives an empty string and the check fails with the diagnosis instead of stopping on a
        // bad index.
        QVERIFY2(csv.finish(), csv.diagnosis());
        QVERIFY2(csv.exitCode() == exit, csv.diagnosis());
        // The status, and what went wrong in words, quoted where they hold a comma.
        QVERIFY2(csv.outLines().value(1).contains(
                     QRegularExpression(QStringLiteral(",,,%1,\"?[a-z].{20,}$").arg(status))),
                 csv.diagnosis());
        // Three commas in a row mean that moisture and temperature are both empty. For the second
        // reading any status will do, as what the first one left on the line may change the
        // verdict.
        QVERIFY2(
            csv.outLines().value(2).contains(QRegularExpression(QStringLiteral(",,,[a-z0-9-]+,"))),
            csv.diagnosis());
        // A refusal is not counted as answered: the exception rows go through this check too,
        // although the sensor did reply.
        QVERIFY2(csv.err().contains(QStringLiteral("2 sent, 0 answered")), csv.diagnosis());
    }

    void retriesRecoverWhatIsLost()
    {
        // Every second reply lost: each reading needs a retry, and all are answered.
        auto sensor = SensorProcess::simulator({"--fault", "silent/2"}, 19200);
        // Marked before the command starts, so that the bytes counted at the end are those of this
        // run's requests.
        const qsizetype mark = sensor->mark();
        CliProcess cli(
            {"measure", "--port", sensor->devicePath(), "--baud", "19200", "--count", "3"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QCOMPARE(cli.outLines().size(), 3);
        // The summary counts readings, not requests: the repeated ones do not show in "sent".
        QVERIFY2(cli.err().contains(QLatin1String("3 sent, 3 answered")), cli.diagnosis());
        // A request is eight bytes, and three readings take five of them: the first is answered,
        // the second lost and repeated as the third, the fourth lost and repeated as the fifth.
        QCOMPARE(sensor->receivedSince(mark).size(), 8 * 5);
    }

    void replyFromAnotherStationOrFunction_data()
    {
        // The frames are written without their CRC and go through sealed(), so that each one is
        // judged by its content and not by a bad checksum.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("station") << sealed(QByteArray::fromHex("0203040d0508ba")) << "wrong-station" << "a reply from station 2 to a request for station 1";
        QTest::newRow("function") << sealed(QByteArray::fromHex("0104040d0508ba")) << "wrong-function" << "a reply for function 4 to a request of function 3";
        // The byte count is 2, so this is one register, 0D05, where two were asked for. The frame
        // is consistent in itself and only fails to fit the request.
        QTest::newRow("length") << sealed(QByteArray::fromHex("0103020d05")) << "wrong-length" << "a reply of another length than the 2 register(s) asked for";
        // The extra byte is added after sealing, so a complete, valid reply comes first and the
        // byte follows it.
        QTest::newRow("stray bytes") << sealed(QByteArray::fromHex("0103040d0508ba")) + "\x01" << "oversized" << "stray bytes after the reply";
        // clang-format on
    }

    void replyFromAnotherStationOrFunction()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, status);
        QFETCH(QString, text);
        PtyPair pty;
        // The script ignores the request and gives the same reply each time. One sensor serves
        // both runs below, so its list of requests adds up over the two.
        ScriptedSensor sensor(pty, [&](const QByteArray &) { return reply; });
        CliProcess readable(QStringList{"measure", "--port", pty.slavePath(), "--retries", "0"} +
                            kPatient);
        QVERIFY2(readable.finish(), readable.diagnosis());
        // The same exit code as for a time-out: something arrived, but no reply that can be used.
        QVERIFY2(readable.exitCode() == 3, readable.diagnosis());
        QVERIFY2(readable.out().contains(status + QStringLiteral(": ") + text),
                 readable.diagnosis());
        // Tried again as often as asked, every time refused.
        CliProcess retried(
            QStringList{"measure", "--port", pty.slavePath(), "--retries", "2", "--json"} +
            kPatient);
        QVERIFY2(retried.finish(), retried.diagnosis());
        QVERIFY2(retried.exitCode() == 3, retried.diagnosis());
        QVERIFY2(retried.out().contains(QStringLiteral("\"status\":\"%1\"").arg(status)),
                 retried.diagnosis());
        // One request from the first run, which has no retries, and three from the second: the
        // first attempt and two more.
        QCOMPARE(sensor.requests.size(), 4);
    }

    void ctrlCEndsWithASummary()
    {
        auto sensor = SensorProcess::simulator({}, 19200);
        // There is an interval but no count, so the series would go on until it is interrupted.
        CliProcess cli(
            {"measure", "--port", sensor->devicePath(), "--baud", "19200", "--interval", "50"});
        // Three rows first, so that there are latencies for the summary to report when the
        // interrupt comes.
        QVERIFY2(QTest::qWaitFor([&] { return cli.outLines().size() >= 3; }, 30000),
                 cli.diagnosis());
        cli.interrupt();
        QVERIFY2(cli.finish(), cli.diagnosis());
        // Readings were made, so stopping the series is a normal end; the next test expects 3
        // where nothing had been read.
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        // The interrupt may fall between two readings or into one, hence the optional part. The
        // pattern is anchored at both ends, so the summary must be all there is on standard error.
        const QRegularExpression summary(QStringLiteral(
            "^hv7140k: \\d+ sent, \\d+ answered(, 1 cut short)?; latency min [\\d.]+ ms, median "
            "[\\d.]+ ms, max [\\d.]+ ms\n$"));
        QVERIFY2(summary.match(cli.err()).hasMatch(), cli.diagnosis());
    }

    void stoppedBeforeAnythingWasRead_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("one reading") << QStringList{"measure"};
        QTest::newRow("a series") << QStringList{"measure", "--interval", "50"};
        // Commands that go step by step wait in loops of their own.
        QTest::newRow("the parameters") << QStringList{"params"};
        QTest::newRow("the address") << QStringList{"address", "query"};
    }

    // Well before the reply's time-out.
    void stoppedBeforeAnythingWasRead()
    {
        QFETCH(QStringList, command);
        PtyPair pty;
        // The sensor records the request but never answers, which keeps the command waiting.
        ScriptedSensor sensor(pty, [](const QByteArray &) { return QByteArray(); });
        // The time-out of 60 s is longer than the 30 s that finish() is given below. A command
        // that sat out its time-out despite the interrupt would therefore fail the test.
        CliProcess cli(command + QStringList{"--port", pty.slavePath(), "--timeout", "60000"});
        // Interrupting only once a request has arrived makes sure that the command is already
        // waiting for the reply and not still starting.
        QVERIFY2(QTest::qWaitFor([&] { return !sensor.requests.isEmpty(); }, 30000),
                 cli.diagnosis());
        cli.interrupt();
        QVERIFY2(cli.finish(30000), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        // The interrupt must not be taken for a lost reply, which would send the request again.
        QCOMPARE(sensor.requests.size(), 1);
    }

    void readerOfTheRowsLeaves_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("readings") << true;
        // The output's failure counts, not the sensor's.
        QTest::newRow("time-outs") << false;
    }

    // hv7140k measure --interval 100 | head -n 2: once head has gone, the rows have nowhere to
    // go, and the series ends as on a full disk, its summary told and its port closed.
    void readerOfTheRowsLeaves()
    {
        QFETCH(bool, answers);
        PtyPair pty;
        // Without answers every row is a time-out, and yet the exit code has to be the one for the
        // output.
        ScriptedSensor sensor(pty, [&](const QByteArray &) {
            return answers ? readReply(1, {3333, 2234}) : QByteArray();
        });
        // The time-out of 20 ms is well within the interval of 100 ms, so that unanswered readings
        // keep the pace of the series too.
        HeadedCliProcess cli(
            {"measure", "--port", pty.slavePath(), "--interval", "100", "--timeout", "20"}, 2);
        QVERIFY2(cli.finish(), cli.diagnosis());
        // A write to a closed pipe raises SIGPIPE, which by default kills the process. The command
        // has to survive it and end by itself with 4.
        QVERIFY2(!cli.crashed() && cli.exitCode() == 4, cli.diagnosis());
        QVERIFY2(cli.out().count(QLatin1Char('\n')) == 2, cli.diagnosis());
        // Exactly two lines, the reason and then the summary. The counts are left open, as it
        // depends on timing how many readings are made before a write fails.
        const QRegularExpression told(
            QStringLiteral("^hv7140k: standard output takes no more: Broken pipe\n"
                           "hv7140k: \\d+ sent, \\d+ answered[^\n]*\n$"));
        QVERIFY2(told.match(cli.err()).hasMatch(), cli.diagnosis());
        // The lock file is gone only if the command released the port on its way out.
        QVERIFY2(!QFileInfo::exists(portLockPath(pty.slavePath())), cli.diagnosis());
    }

    void lineLostDuringASeries_data()
    {
        // reason is what the last row must end with: a lost serial device and a closed connection
        // are told apart.
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pseudo-terminal") << QStringList{} << "the device was unplugged";
        QTest::newRow("TCP") << QStringList{"--tcp", "0"}
                             << "the device server closed the connection";
        QTest::newRow("Modbus TCP")
            << QStringList{"--modbus-tcp", "0"} << "the device server closed the connection";
    }

    void lineLostDuringASeries()
    {
        QFETCH(QStringList, line);
        QFETCH(QString, reason);
        auto sensor = SensorProcess::simulator(line, 19200);
        CliProcess cli({"measure", "--port", sensor->devicePath(), "--baud", "19200", "--interval",
                        "50", "--csv"});
        // The header and two rows, so the line is lost in the middle of a working series.
        QVERIFY2(QTest::qWaitFor([&] { return cli.outLines().size() >= 3; }, 30000),
                 cli.diagnosis());
        // Destroys the simulator's process object while the command is still reading, and the line
        // goes with it.
        sensor.reset();
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 4, cli.diagnosis());
        // The loss gets a row of its own, with both values empty, so that a log shows why the
        // series stops there.
        QVERIFY2(cli.outLines().last().contains(QLatin1String(",,,line-lost,")), cli.diagnosis());
        QVERIFY2(cli.outLines().last().endsWith(reason), cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("1 line-lost")), cli.diagnosis());
    }

    void savedRateOnlyForTheSavedPort_data()
    {
        QTest::addColumn<bool>("savedPort");
        QTest::addColumn<int>("baud");
        QTest::newRow("another port: the default rate") << false << 9600;
        QTest::newRow("the saved port: its rate") << true << 19200;
    }

    void savedRateOnlyForTheSavedPort()
    {
        QFETCH(bool, savedPort);
        QFETCH(int, baud);
        // A sandbox for each row, as m_sandbox lives as long as the test object and would carry a
        // saved port over to later tests.
        SettingsSandbox sandbox;
        auto sensor = SensorProcess::simulator({"--strict-baud"}, baud);
        PtyPair other;
        // COM4 leads either to the sensor or to a line nobody answers on. In the second case the
        // saved settings belong to a port other than the one measured.
        sandbox.linkPort(4, savedPort ? sensor->devicePath() : other.slavePath());
        // The saved settings name port 4 and a rate of 19200, which differs from the default of
        // 9600, so the rate used shows whether they were applied.
        sandbox.writeCommSet("4,19200\r\n");
        // No --baud here: the command has to choose the rate. -v makes it report that rate on
        // standard error, where it is checked below.
        CliProcess cli({"measure", "-v", "-p", savedPort ? "COM4" : sensor->devicePath()});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(cli.err().contains(QStringLiteral(" at %1 baud, station 1").arg(baud)),
                 cli.diagnosis());
    }

    void rowsAppendedToAFile()
    {
        auto sensor = SensorProcess::simulator({});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("readings.csv"));
        // The second run finds a file that already has its header and must add a row only.
        for (int run = 0; run < 2; ++run) {
            CliProcess cli({"measure", "-p", sensor->devicePath(), "--csv", "-o", path});
            QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
            QCOMPARE(cli.out(), QString());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = file.readAll().split('\n');
        QCOMPARE(rows.size(), 4); // a header, two rows and the end of the last
        QVERIFY(rows[0].startsWith("time,port,station,"));
        QVERIFY(rows[1].endsWith(",ok,") && rows[2].endsWith(",ok,"));

        const QString bare = folder.filePath(QStringLiteral("bare.csv"));
        // A file that does not exist yet would get a header; with --no-header the row is all it
        // holds.
        CliProcess cli({"measure", "-p", sensor->devicePath(), "--csv", "-o", bare, "--no-header"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QFile bareFile(bare);
        QVERIFY(bareFile.open(QIODevice::ReadOnly));
        const QByteArray row = bareFile.readAll();
        QCOMPARE(row.count('\n'), 1);
        QVERIFY(row.endsWith(",ok,\n"));
    }

    void fullDiskFailsTheCommand()
    {
        auto sensor = SensorProcess::simulator({});
        // Writing to /dev/full fails as on a full disk. Without a count the series would not end
        // by itself, so it is the failed write that has to stop it.
        CliProcess cli({"measure", "-p", sensor->devicePath(), "--interval", "20", "--csv"}, {},
                       QStringLiteral("/dev/full"));
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 4, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("standard output takes no more: No space left")),
                 cli.diagnosis());
    }

    void pymodbusSlave()
    {
        auto slave = SensorProcess::pymodbus();
        // The exit code 77 is taken as the helper's way of saying that pymodbus is not there; any
        // other early end goes on to fail the check below.
        if (slave->failedToStart() || (slave->hasEnded() && slave->exitCode() == 77))
            QSKIP("no pymodbus");
        QVERIFY(slave->isListening());
        CliProcess cli({"measure", "--port", slave->devicePath(), "--csv"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(cli.outLines().value(1).endsWith(QLatin1String(",40.00,-2.00,ok,")),
                 cli.diagnosis());
    }

    void portErrors_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("no such device") << "/dev/ttyUSB-none" << "/dev/ttyUSB-none does not exist: is the adapter plugged in, and is it the right port?";
        QTest::newRow("no such port number") << "COM9" << "COM9 (/dev/ttyS8): /dev/ttyS8 does not exist";
        QTest::newRow("/dev/null") << "/dev/null" << "/dev/null is not a serial port but a device of another kind: is it the right port?";
        // The test program itself and its folder serve as the wrong kinds of file, as they exist
        // wherever the test runs. COM numbers start at 1 and ttyS numbers at 0, which is why COM9
        // above is /dev/ttyS8.
        QTest::newRow("a regular file") << QCoreApplication::applicationFilePath() << QCoreApplication::applicationFilePath() + " is not a serial port but a regular file";
        QTest::newRow("a directory") << QCoreApplication::applicationDirPath() << QCoreApplication::applicationDirPath() + " is not a serial port but a directory";
        QTest::newRow("TCP refused") << "tcp://127.0.0.1:1" << "tcp://127.0.0.1:1: Connection refused. Is the device server on";
        // clang-format on
    }

    void portErrors()
    {
        QFETCH(QString, port);
        QFETCH(QString, text);
        CliProcess cli({"measure", "--port", port});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 4, cli.diagnosis());
        QVERIFY2(cli.err().contains(text), cli.diagnosis());
    }

    void portHeldByAnotherProgram()
    {
        PtyPair line;
        // The simulator opens the pseudo-terminal as a port of its own and so plays the other
        // program.
        auto holder = SensorProcess::simulator({"--device", line.slavePath()});
        // The simulator must hold the port before the command starts, or the command could get
        // there first.
        QVERIFY(holder->isListening());
        CliProcess cli({"measure", "--port", line.slavePath()});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 4, cli.diagnosis());
        QVERIFY2(cli.err().contains(QStringLiteral("%1 is in use by ").arg(line.slavePath())),
                 cli.diagnosis());
        // The holder is named by its program and process id; the number itself changes with each
        // run and is left out.
        QVERIFY2(cli.err().contains(QLatin1String("hv7140k-sim (pid ")), cli.diagnosis());
    }

    // A copy of the program with no TCP plugin where it looks: a serial line works without it, a
    // tcp:// line says what is missing.
    void withoutTheTcpPlugin()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("hv7140k"));
        QVERIFY(QFile::copy(QStringLiteral(HV_CLI_PATH), program));
        auto sensor = SensorProcess::simulator({});
        QVERIFY(sensor->isListening());
        // Gives back standard error if the copy ended with the expected exit code, otherwise the
        // same text after "failed: ". One comparison thus checks both: an exit code of 4 where 0
        // is expected can never equal the empty string.
        const auto measure = [&program](const QString &port, int exitCode) {
            QProcess cli;
            cli.start(program, {QStringLiteral("measure"), QStringLiteral("--port"), port});
            const bool ended = cli.waitForFinished(60000);
            const QString err = QString::fromUtf8(cli.readAllStandardError());
            return ended && cli.exitCode() == exitCode ? err : QStringLiteral("failed: ") + err;
        };
        // The serial line has to work without a word on standard error, not even a warning about
        // the plugin.
        QCOMPARE(measure(sensor->devicePath(), 0), QString());
        const QString err = measure(QStringLiteral("tcp://127.0.0.1:1"), 4);
        // The copy's own folder is the first place named; the text is compared only up to there,
        // as what follows depends on the installation.
        QVERIFY2(err.startsWith(
                     QStringLiteral("hv7140k: tcp://127.0.0.1:1: TCP lines are not available: "
                                    "hv7140k-tcp.so is missing from %1 and ")
                         .arg(folder.path())),
                 qPrintable(err));
    }

private:
    // No port of the operator's own is found by accident.
    SettingsSandbox m_sandbox;
};

// A main() with a QCoreApplication, so no display is needed. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(MeasureTest)

#include "tst_cli_measure.moc"
