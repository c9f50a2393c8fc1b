// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "modbus/crc.h"
#include "modbus/hextext.h"
#include "modbus/rtubytes.h"
#include "ptypair.h"
#include "scriptedsensor.h"
#include "sensor/parameters.h"
#include "sensor/registermap.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace modbus;

namespace {

// Station 1, function 03, two registers from register 0, with the CRC added by sealed(): the one
// request a plain measure should send. bytesLeftOnTheLineAreNotTheReply compares the whole
// recorded traffic with it.
const QByteArray kReadingRequest = sealed(QByteArray::fromHex("010300000002"));

// Sensors the test plays on one line, with what a real line adds: an adapter that echoes what is
// sent, and a write's echo that comes late or not at all.
class PlayedLine
{
public:
    // Every request goes through answer(), by a lambda that holds this, so the object must stay
    // where it was built. The PtyPair is held by reference and must outlive the line; the tests
    // therefore declare pty first.
    explicit PlayedLine(PtyPair &pty, QList<std::uint8_t> stations = {1})
        : m_pty(pty), m_stations(std::move(stations)),
          m_sensor(pty, [this](const QByteArray &request) { return answer(request); })
    {
        // One shot per write: a repeating timer would send the same echo again and look like stray
        // replies.
        m_late.setSingleShot(true);
        // m_pending is read when the timer fires, not when it is started. The timer needs the
        // test's event loop, so the late echo goes out only while the test waits in a way that
        // runs events.
        QObject::connect(&m_late, &QTimer::timeout, &m_late, [this] { m_pty.write(m_pending); });
    }

    // Puts the request itself in front of whatever answer() returns, even when no sensor replies.
    bool localEcho = false;
    // When false, requests are still recorded but get nothing back except the local echo.
    bool sensorsThere = true;
    int writeEchoDelayMs = 0;       // negative: the sensor takes a write and says nothing
    int answersBeforeSilence = -1;  // then the sensors say nothing more, as if unplugged
    bool queryForFirstOnly = false; // the others are devices that know no address query
    int refusedWrite = -1; // a parameter whose write gets exception 04, as if it could not store it

    // What reached the line, in order, including requests that got no answer. Tests compare the
    // count to prove that nothing more was sent.
    QList<QByteArray> requests() const { return m_sensor.requests; }
    // True once a request with the write function code in its second byte has arrived, whether it
    // was then echoed, refused or ignored. It tells what the program sent, not what a sensor
    // stored.
    bool wrote() const
    {
        return std::any_of(m_sensor.requests.cbegin(), m_sensor.requests.cend(),
                           [](const QByteArray &r) { return r[1] == WriteSingleRegister; });
    }

private:
    // Returns the bytes to send back at once; an empty array is silence. Silence is decided first,
    // then writes, then reads, so a write that falls in the silent stretch is not stored. Only a
    // delayed write echo takes another way out, through m_late.
    QByteArray answer(const QByteArray &request)
    {
        QByteArray echo = localEcho ? request : QByteArray();
        // The post-increment lets exactly the set number of requests through: with 3, the counter
        // reads 0, 1 and 2 for the answered ones and 3 for the fourth, which gets silence. With a
        // negative limit the counter is not touched.
        if (!sensorsThere || (answersBeforeSilence >= 0 && m_answered++ >= answersBeforeSilence))
            return echo;
        const auto station = std::uint8_t(request[0]);
        const std::uint16_t reg = wordAt(request, 2);
        // In a write these two bytes are the new value; in a read the same place holds the number
        // of registers wanted.
        const std::uint16_t value = wordAt(request, 4);
        // A write is taken whatever station it names, and the stations share one set of registers.
        // Tests with several stations can tell that a write was sent, but not which sensor would
        // have kept it.
        if (request[1] == WriteSingleRegister) {
            // Leaves before the value is stored, so a refused parameter keeps its old content, as
            // the exception reply claims.
            if (refusedWrite >= 0 && reg == sensor::parameterWriteRegister(refusedWrite))
                return echo + exceptionReply(station, WriteSingleRegister,
                                             std::uint8_t(ModbusException::ServerDeviceFailure));
            // Stored before the echo is decided: a write whose echo is late or lost has still been
            // taken, which is the doubt the program has to report.
            m_registers[reg - sensor::ParameterWriteBlock] = value;
            // The normal Modbus reply to a single-register write repeats the request, so the
            // request serves as the sensor's echo. With localEcho on, the program sees the same
            // frame twice.
            if (writeEchoDelayMs == 0)
                return echo + request;
            // There is one slot for a late echo: another write before the timer fires would
            // replace the frame and restart the wait.
            if (writeEchoDelayMs > 0) {
                m_pending = request;
                m_late.start(writeEchoDelayMs);
            }
            // Reached with a late or a lost echo. The adapter's own echo, if there is one, is
            // immediate in both cases.
            return echo;
        }
        QByteArray replies = echo;
        // Replies of several stations are joined into one run of bytes, so a query that two
        // sensors answer yields two frames back to back.
        for (std::uint8_t s : std::as_const(m_stations)) {
            // A station answers its own address, and the query address too unless
            // queryForFirstOnly keeps that to the first. With stations 1 and 10 and the flag set,
            // a query brings a reply from 1 alone, while a read sent to 10 is still answered by
            // 10.
            if (station != s &&
                (station != sensor::QueryStation || (queryForFirstOnly && s != m_stations[0])))
                continue;
            QList<std::uint16_t> values;
            // Parameters are read from consecutive registers but written at every second one, so
            // the third parameter, at read index 2, is looked up at write offset 4. Anything not
            // written yet reads 3000, which a measurement shows as 30.00.
            for (int i = 0; i < wordAt(request, 4); ++i)
                values << m_registers.value(2 * (reg + i - sensor::FirstParameterRegister), 3000);
            replies += readReply(s, values);
        }
        return replies;
    }

    PtyPair &m_pty;
    // The order matters: the first one is the station that still answers the query under
    // queryForFirstOnly.
    QList<std::uint8_t> m_stations;
    QMap<int, std::uint16_t> m_registers; // by write offset
    QTimer m_late;
    QByteArray m_pending;
    // Requests counted against answersBeforeSilence, reads and writes alike.
    int m_answered = 0;
    // Declared last, so that what answer() uses is built before requests can arrive and is
    // destroyed only after the sensor is gone.
    ScriptedSensor m_sensor;
};

} // namespace

// hv7140k on a line with a real line's troubles: a write's echo late or lost, an adapter that
// echoes what it sends, bytes left on the line, two sensors where one should be.
class RealLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Both delays are set against the 150 ms time-out given to the program. An echo after 230 ms
    // comes 80 ms late and still counts as success, with advice to raise the time-out; a lost one
    // ends with exit code 3 and does not claim that the write failed.
    void writeEchoLateOrLost_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // clang-format off
        QTest::newRow("late") << 230 << 0 << "moisture-max = 9000 (90.00 %): written and read back\n" << "ms after the time-out of 150 ms: raise --timeout";
        QTest::newRow("lost") << -1 << 3 << "" << "moisture-max = 9000 (90.00 %) not confirmed: no reply from station 1 within 150 ms. Is the sensor powered and wired, and are the station and the baud rate right? (hv7140k scan finds them). The sensor may have taken it: hv7140k params tells";
        // clang-format on
    }

    void writeEchoLateOrLost()
    {
        QFETCH(int, delayMs);
        PtyPair pty;
        PlayedLine line(pty);
        line.writeEchoDelayMs = delayMs;
        CliProcess cli(
            {"params", "set", "moisture-max", "9000", "-p", pty.slavePath(), "-t", "150"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QTEST(cli.exitCode(), "exit");
        QTEST(cli.out(), "out");
        // Only a part is matched, because the message for the late echo also holds a measured time
        // that differs from run to run.
        QFETCH(QString, err);
        QVERIFY2(cli.err().contains(err), cli.diagnosis());
        QVERIFY2(cli.err().contains(pty.slavePath() + QStringLiteral(" at 9600 baud, station 1: ")),
                 cli.diagnosis());
    }

    // The sensor falls silent part-way through a restore, or refuses one parameter: the write it
    // was given may have been taken or was refused, the ones after it were never sent.
    void restoreCutShort_data()
    {
        // The answers count runs over the whole restore. One request goes ahead of the writes,
        // then each confirmed parameter takes two, a write and its read-back. With 3 answers
        // moisture-scale is therefore confirmed and request 4, the write of moisture-offset, meets
        // silence.
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("exit");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("stopped");
        // clang-format off
        QTest::newRow("write's echo lost") << 3 << -1 << 3 << 4 << "moisture-offset = 0 (0.00 %) not confirmed: no reply from station 1 within 150 ms" << "confirmed: moisture-scale; not confirmed, it may have been taken: moisture-offset; not sent: moisture-min, moisture-max, temp-slope, temp-offset";
        // Request 4, the write, is echoed and its read-back gets nothing. The total of 7 shows the
        // read being tried three times, whereas the lost write in the row above was sent once and
        // not repeated.
        QTest::newRow("read-back lost") << 4 << -1 << 3 << 7 << "moisture-offset was written and echoed, but reading it back failed: no reply from station 1 within 150 ms" << "confirmed: moisture-scale; not confirmed, it may have been taken: moisture-offset; not sent: moisture-min, moisture-max, temp-slope, temp-offset";
        // One request first, two each for moisture-scale and moisture-offset, then the refused
        // write: 6. A refusal is a definite answer, hence exit code 1 and "refused" in place of
        // "may have been taken".
        QTest::newRow("write refused") << -1 << int(sensor::Parameter::MoistureMin) << 1 << 6 << "moisture-min was not written: the sensor refused the request: exception 04 (server device failure)" << "confirmed: moisture-scale, moisture-offset; refused: moisture-min; not sent: moisture-max, temp-slope, temp-offset";
        // clang-format on
    }

    void restoreCutShort()
    {
        QFETCH(int, answers);
        QFETCH(int, refused);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tested.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"model": "HV7140K", "parameters": {"moisture-scale": 10000,
            "moisture-offset": 0, "moisture-min": 1000, "moisture-max": 9000,
            "temp-slope": 10000, "temp-offset": 5000}})");
        file.close();
        PtyPair pty;
        PlayedLine line(pty);
        line.answersBeforeSilence = answers;
        line.refusedWrite = refused;
        CliProcess cli({"params", "restore", path, "-p", pty.slavePath(), "-t", "150"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QFETCH(int, exit);
        QVERIFY2(cli.exitCode() == exit, cli.diagnosis());
        QFETCH(QString, why);
        QVERIFY2(cli.err().contains(why), cli.diagnosis());
        QFETCH(QString, stopped);
        // The closing line break pins the end of the list, so an extra parameter named after the
        // expected ones would fail the test.
        QVERIFY2(cli.err().contains(QStringLiteral("restore stopped; %1\n").arg(stopped)),
                 cli.diagnosis());
        // Nothing goes out after the write that failed.
        QTEST(int(line.requests().size()), "requests");
    }

    void restoreOfAFileMissingParameters()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("part.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            R"({"model": "HV7140K", "parameters": {"moisture-max": 9000, "temp-slope": 10000}})");
        file.close();
        PtyPair pty;
        PlayedLine line(pty);
        CliProcess cli({"params", "restore", path, "-p", pty.slavePath(), "-t", "150"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        // One line for each of the two parameters the file holds; the other four are named on the
        // error stream and left alone.
        QCOMPARE(cli.outLines().size(), 2);
        QVERIFY2(
            cli.err().contains(path + QLatin1String(" holds no moisture-scale, moisture-offset, "
                                                    "moisture-min, temp-offset: left as the "
                                                    "sensor has them")),
            cli.diagnosis());
    }

    // The echo takes 400 ms of a 2000 ms time-out, which leaves room to interrupt while the write
    // is still under way.
    void stopDuringAWriteAwaitsItsEcho()
    {
        PtyPair pty;
        PlayedLine line(pty);
        line.writeEchoDelayMs = 400;
        CliProcess cli(
            {"params", "set", "moisture-max", "9000", "-p", pty.slavePath(), "-t", "2000"});
        // Interrupting before the write has reached the line would test a stop with nothing sent,
        // so the test waits for the write itself.
        QVERIFY2(QTest::qWaitFor([&] { return line.wrote(); }, 30000), cli.diagnosis());
        cli.interrupt();
        QVERIFY2(cli.finish(), cli.diagnosis());
        // The write's outcome is told; the read-back, a next step, is not taken.
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("moisture-max was written and echoed, but "
                                                  "reading it back failed: stopped before a "
                                                  "reply came")),
                 cli.diagnosis());
        // The write alone: the read-back was not sent.
        QCOMPARE(line.requests().size(), 1);
    }

    // A local echo of a write is byte for byte what a sensor would reply, so it cannot prove that
    // a sensor is there. For the hardware range, reported as written and echoed with no read-back,
    // the program must notice the echo before it writes; for a parameter the write may go out, as
    // the read-back exposes the echo.
    void echoingLine_data()
    {
        QTest::addColumn<bool>("sensorThere");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("written");
        // clang-format off
        QTest::newRow("no sensor: the hardware range") << false << QStringList{"params", "set", "hardware-range", "2"} << 3 << "" << false;
        QTest::newRow("no sensor: a reading") << false << QStringList{"measure"} << 3 << "echo: the line echoes what is sent: local echo of the adapter?" << false;
        QTest::newRow("no sensor: a parameter") << false << QStringList{"params", "set", "moisture-max", "9000"} << 3 << "" << true;
        QTest::newRow("a sensor: the hardware range") << true << QStringList{"params", "set", "hardware-range", "2"} << 0 << "hardware-range = 2: written and echoed" << true;
        QTest::newRow("a sensor: a parameter") << true << QStringList{"params", "set", "moisture-max", "9000"} << 0 << "moisture-max = 9000 (90.00 %): written and read back" << true;
        QTest::newRow("a sensor: a reading") << true << QStringList{"measure", "--csv"} << 0 << ",30.00,30.00,ok," << false;
        // clang-format on
    }

    void echoingLine()
    {
        QFETCH(bool, sensorThere);
        QFETCH(QStringList, command);
        QFETCH(QString, out);
        PtyPair pty;
        PlayedLine line(pty);
        line.localEcho = true;
        line.sensorsThere = sensorThere;
        CliProcess cli(command + QStringList{"-p", pty.slavePath(), "-t", "150"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QFETCH(int, exit);
        QVERIFY2(cli.exitCode() == exit, cli.diagnosis());
        QVERIFY2(cli.out().contains(out), cli.diagnosis());
        QTEST(line.wrote(), "written");
        // The commands report the echo on different streams, measure in its output rows, so both
        // streams are searched.
        if (!sensorThere)
            QVERIFY2((cli.err() + cli.out())
                         .contains(QLatin1String("the line echoes what is sent: local echo of the "
                                                 "adapter?")),
                     cli.diagnosis());
    }

    void bytesLeftOnTheLineAreNotTheReply()
    {
        // The leftover frame is a valid reply from station 1. If it were taken for the answer, the
        // row would show 11.11 and 22.22 instead of 30.00 twice.
        PtyPair pty;
        // A reading an earlier run left behind, waiting before the request goes out.
        const QByteArray stale = readReply(1, {1111, 2222});
        pty.write(stale);
        // Without this wait the program could start before the bytes are there, and nothing would
        // be left over to drop.
        QVERIFY(pty.waitUntilDelivered());
        PlayedLine line(pty);
        CliProcess cli({"measure", "--csv", "-v", "-p", pty.slavePath()});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(cli.outLines().value(1).endsWith(QLatin1String(",30.00,30.00,ok,")),
                 cli.diagnosis());
        QCOMPARE(line.requests(), QList<QByteArray>{kReadingRequest});
        QVERIFY2(cli.err().contains(QStringLiteral("dropped %1").arg(hexText(stale))),
                 cli.diagnosis());
        QVERIFY2(cli.err().contains(QStringLiteral("sent    %1  request: read station 1 "
                                                   "registers 0–1 (moisture, temperature)")
                                        .arg(hexText(kReadingRequest))),
                 cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("line: ") + pty.slavePath() +
                                    QLatin1String(" at 9600 baud, station 1")),
                 cli.diagnosis());
    }

    void addressThatAnswersAlready_data()
    {
        QTest::addColumn<QStringList>("force");
        QTest::addColumn<int>("exit");
        QTest::addColumn<bool>("written");
        QTest::newRow("refused") << QStringList{} << 1 << false;
        QTest::newRow("forced") << QStringList{"--force"} << 0 << true;
    }

    void addressThatAnswersAlready()
    {
        PtyPair pty;
        // Station 5 already sits at the wanted address. Without --force the program must find that
        // out by reading and stop before any write.
        PlayedLine line(pty, {1, 5});
        QFETCH(QStringList, force);
        CliProcess forced(
            QStringList{"address", "change", "5", "-p", pty.slavePath(), "-t", "150"} + force);
        QVERIFY2(forced.finish(), forced.diagnosis());
        QTEST(forced.exitCode(), "exit");
        QTEST(line.wrote(), "written");
        if (force.isEmpty())
            QVERIFY2(forced.err().contains(QLatin1String(
                         "address 5 is taken: a sensor answers there. Two sensors would share "
                         "it; --force changes the address all the same")),
                     forced.diagnosis());
    }

    // On the bench line beside the sensor, a device that answers at the address the sensor is
    // to get, but not the address query.
    void assignToAnAddressThatAnswersAlready()
    {
        PtyPair pty;
        // The query brings one clean reply, from station 1, so only a request to address 10 itself
        // can reveal the second device.
        PlayedLine line(pty, {1, 10});
        line.queryForFirstOnly = true;
        CliProcess cli({"address", "assign", "10", "-p", pty.slavePath(), "-t", "150"}, "\n");
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 1, cli.diagnosis());
        QVERIFY2(!line.wrote(), cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("address 10 is taken: a sensor answers there. "
                                                  "Two sensors would share it")),
                 cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("0 sensor(s) numbered")), cli.diagnosis());
    }

    void severalStationsPolledInTurn()
    {
        PtyPair pty;
        PlayedLine line(pty, {1, 2, 5});
        // The list "1-2,5" means stations 1, 2 and 5, and two rounds of three make the six
        // requests in the summary. The rows must come round by round, not station by station.
        CliProcess cli({"measure", "-p", pty.slavePath(), "-a", "1-2,5", "--count", "2", "--json"});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QStringList stations;
        for (const QString &row : cli.outLines())
            stations << QJsonDocument::fromJson(row.toUtf8())
                            .object()[QStringLiteral("station")]
                            .toVariant()
                            .toString();
        QCOMPARE(stations, QStringList({"1", "2", "5", "1", "2", "5"}));
        QVERIFY2(cli.err().contains(QLatin1String("6 sent, 6 answered")), cli.diagnosis());
    }

    void twoSensorsAnswerTheQuery()
    {
        PtyPair pty;
        PlayedLine line(pty, {3, 9});
        CliProcess cli({"address", "query", "-p", pty.slavePath()});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QCOMPARE(cli.exitCode(), 3);
        QVERIFY2(cli.err().contains(QLatin1String("more than one sensor answered")),
                 cli.diagnosis());
        // Two replies are a definite finding, so the query is not repeated.
        QCOMPARE(line.requests().size(), 1);
    }
};

// The main without a GUI still provides the event loop that the timers and the waiting need, and
// runs without a display.
QTEST_GUILESS_MAIN(RealLineTest)

#include "tst_cli_realline.moc"
