// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "fifowatch.h"
#include "fullfilesystem.h"
#include "modbus/crc.h"
#include "ptypair.h"
#include "sandbox.h"
#include "scriptedsensor.h"
#include "sensorprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace modbus;

namespace {

// Takes a frame in hex without its checksum and has it sealed: the six bytes 01 03 00 08 00 01
// become the eight that go over the line. The tests can so spell requests out without working out
// a CRC.
QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

// The pymodbus slave that echoes writes and keeps nothing; nothing when pymodbus is missing.
std::unique_ptr<SensorProcess> stubbornSensor()
{
    auto sensor = std::make_unique<SensorProcess>(QStringLiteral("/usr/bin/python3"),
                                                  QStringList{QStringLiteral("-u"),
                                                              QStringLiteral(HV_STUBBORN_SENSOR),
                                                              QStringLiteral(HV_E2E_FOLDER)});
    // The callers take the null pointer as a reason to skip their test, not to fail it.
    if (!sensor->isListening())
        return nullptr;
    return sensor;
}

// The sensor's side of a calibration: the resistance readings it is given, one per read of
// register 8, and the registers written, read back as they were written.
class CalibratedSensor
{
public:
    // The sensor is played in the test's own process, so it answers while the event loop runs, as
    // it does inside CliProcess::finish().
    CalibratedSensor(PtyPair &pty, QList<std::uint16_t> resistances)
        : m_resistances(std::move(resistances)),
          m_sensor(pty, [this](const QByteArray &request) { return answer(request); })
    {}

    QList<QByteArray> requests() const { return m_sensor.requests; }

private:
    // Byte 0 of a request is the station, byte 1 the function, bytes 2 and 3 the address and bytes
    // 4 and 5 the value, high byte first. A read carries its register count where a write has its
    // value.
    QByteArray answer(const QByteArray &request)
    {
        // The casts matter where char is signed: a byte such as 0xFE would otherwise count as -2.
        // The bytes 0A 08 give 10 * 256 + 8 = 2568.
        const int address = std::uint8_t(request[2]) * 256 + std::uint8_t(request[3]);
        const auto value = std::uint16_t(std::uint8_t(request[4]) * 256 + std::uint8_t(request[5]));
        if (request[1] == 6) {
            // Parameters are written at 0x0A00 and up, two apart, but read back from register 2
            // and up, one apart. A write to 0x0A08 thus lands in register 2 + 8 / 2 = 6, where the
            // program looks for the slope, and 0x0A0A in register 7.
            m_registers[2 + (address - 0x0A00) / 2] = value;
            return request;
        }
        // Register 8 is the measured resistance and takes the next reading off the list, so the
        // number of reads matters: once the list is used up, the answer is an empty one.
        if (address == 8)
            return m_resistances.isEmpty() ? QByteArray()
                                           : readReply(1, {m_resistances.takeFirst()});
        // A register nothing was written to reads as 0, the default of QMap::value().
        return readReply(1, {m_registers.value(address)});
    }

    // The order of the members counts: the readings and the registers exist before m_sensor, whose
    // callback uses them, and outlive it at the end.
    QList<std::uint16_t> m_resistances;
    QMap<int, std::uint16_t> m_registers;
    ScriptedSensor m_sensor;
};

} // namespace

// params, address and calibrate: the window's conversions, writes checked by their echo and by
// reading back, and sensors that do not take what they are told.
class ConfigTest : public QObject
{
    Q_OBJECT

private slots:
    void parametersRead()
    {
        auto sensor = SensorProcess::simulator({});
        CliProcess cli({"params", "--port", sensor->devicePath()});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        // The register column is the raw number, the value column what it means: 10000 is a factor
        // of 1.0000 or 100.00 %, and for temp-offset 5000 is the zero point, so that it can go
        // below zero.
        const QStringList expected{
            "#  name             register  value",  "0  moisture-scale      10000  1.0000",
            "1  moisture-offset         0  0.00 %", "2  moisture-max        10000  100.00 %",
            "3  moisture-min            0  0.00 %", "4  temp-slope          10000  1.0000",
            "5  temp-offset          5000  0.00 Ω",
        };
        QCOMPARE(cli.outLines().first(7), expected);
        // The resistance is a measurement, so only the text around it is compared. The row has no
        // register value because the hardware range, if read back like the others, would fall on
        // register 8.
        QVERIFY2(cli.outLines()[7].startsWith(QLatin1String(
                     "6  hardware-range          -  not readable: register 8 holds the PT100 "
                     "resistance, ")) &&
                     cli.outLines()[7].endsWith(QStringLiteral(" Ω")),
                 cli.diagnosis());
    }

    void parametersAsATable_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "--csv";
        QTest::newRow("json") << "--json";
    }

    void parametersAsATable()
    {
        QFETCH(QString, format);
        auto sensor = SensorProcess::simulator({});
        CliProcess cli({"params", "--port", sensor->devicePath(), format});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        if (format == QLatin1String("--csv")) {
            // The heading and six parameters: hardware-range, which cannot be read, is left out of
            // the tables a script takes.
            QCOMPARE(cli.outLines().size(), 7);
            QCOMPARE(cli.outLines()[0], QStringLiteral("index,name,register,value,unit"));
            QCOMPARE(cli.outLines()[3], QStringLiteral("2,moisture-max,10000,100.00,%"));
            // The unit column is the sensor model's name for scripts, not the symbol people read.
            QCOMPARE(cli.outLines()[6], QStringLiteral("5,temp-offset,5000,0.00,ohm"));
            return;
        }
        const QJsonArray rows = QJsonDocument::fromJson(cli.out().toUtf8()).array();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[4].toObject()[QStringLiteral("name")].toString(),
                 QStringLiteral("temp-slope"));
        QCOMPARE(rows[4].toObject()[QStringLiteral("register")].toInt(), 10000);
        QCOMPARE(rows[4].toObject()[QStringLiteral("value")].toDouble(), 1.0);
        QCOMPARE(rows[5].toObject()[QStringLiteral("unit")].toString(), QStringLiteral("ohm"));
    }

    void settingsSavedAndRestored()
    {
        // Two sensors: one is set up and saved, the other, still as it came, receives the file.
        // Their listings have to agree at the end.
        auto tested = SensorProcess::simulator({});
        auto fresh = SensorProcess::simulator({});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tested.json"));
        // Raw register values, not percentages: -500 is -5.00 %, 1000 is 10.00 % and 1500 is 15.00
        // %. They differ from what a new simulator holds, so the restore has something to change.
        for (const QStringList &set :
             {QStringList{"moisture-offset", "-500"}, QStringList{"moisture-min", "1000"},
              QStringList{"moisture-max", "1500"}}) {
            CliProcess cli(QStringList{"params", "-p", tested->devicePath(), "set"} + set);
            QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        }
        CliProcess save({"params", "-p", tested->devicePath(), "save", path});
        QVERIFY2(save.finish() && save.exitCode() == 0, save.diagnosis());

        // Dry: the requests in their order, and nothing sent; the minimum goes first, as it is
        // below any maximum a sensor may hold now.
        const qsizetype mark = fresh->mark();
        // No port is given: a dry run needs no sensor.
        CliProcess dry({"params", "restore", path, "--dry-run"});
        QVERIFY2(dry.finish() && dry.exitCode() == 0, dry.diagnosis());
        QStringList order;
        // Takes the parameter's name out of a line: what follows "  write " after the frame's
        // bytes, up to the next space.
        for (const QString &line : dry.outLines())
            order << line.section(QStringLiteral("  write "), 1).section(QLatin1Char(' '), 0, 0);
        // The order of the parameter table but for one swap: moisture-min, number 3, goes before
        // moisture-max, number 2.
        QCOMPARE(order, QStringList({"moisture-scale", "moisture-offset", "moisture-min",
                                     "moisture-max", "temp-slope", "temp-offset"}));
        QCOMPARE(fresh->receivedSince(mark), QByteArray());

        CliProcess restore({"params", "-p", fresh->devicePath(), "restore", path});
        QVERIFY2(restore.finish() && restore.exitCode() == 0, restore.diagnosis());
        QCOMPARE(restore.outLines().size(), 6);
        CliProcess before({"params", "-p", tested->devicePath(), "--csv"});
        // Runs at the same time as the one before, which is possible because they talk to
        // different sensors.
        CliProcess after({"params", "-p", fresh->devicePath(), "--csv"});
        QVERIFY2(before.finish() && after.finish(), after.diagnosis());
        QCOMPARE(after.out(), before.out());
        // Spells one changed row out as well, so that the test does not rest only on two outputs
        // being alike. It also shows that the register survives the trip as a signed number.
        QVERIFY2(after.out().contains(QLatin1String("1,moisture-offset,-500,-5.00,%")),
                 after.diagnosis());
    }

    // The file that was there is kept, and the command fails: a script does not take an empty
    // file for the tested sensor's settings.
    void saveOnAFullDisk()
    {
        // A file system of the test's own that can be filled up; where it cannot be mounted, the
        // test is skipped with the reason.
        FullFileSystem disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString path = disk.filePath(QStringLiteral("tested.json"));
        auto sensor = SensorProcess::simulator({});
        CliProcess first({"params", "-p", sensor->devicePath(), "save", path});
        QVERIFY2(first.finish() && first.exitCode() == 0, first.diagnosis());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // Filled only now, after the first save, since that one needs room to leave the file whose
        // survival is tested.
        QVERIFY(disk.fill());

        CliProcess save({"params", "-p", sensor->devicePath(), "save", path});
        // Exit status 4 tells a file that could not be written from the others in these tests: 1
        // for a sensor that refuses or does not take a value, 2 for input that is turned down, 3
        // for a stop by a signal.
        QVERIFY2(save.finish() && save.exitCode() == 4, save.diagnosis());
        QVERIFY2(save.err().contains(path + QStringLiteral(" was not written: No space left on "
                                                           "device; a file there before is as "
                                                           "it was")),
                 save.diagnosis());
        // A script that reads standard output must not find the word of success there beside the
        // failure.
        QVERIFY2(!save.out().contains(QLatin1String("saved")), save.diagnosis());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a file cut short or partly overwritten fails as well.
        QCOMPARE(file.readAll(), before);
    }

    // Refused before the sensor is asked, and left as it was: a device node replaced by a file
    // is a device lost, a FIFO would be waited on.
    void saveOntoWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("told");
        // The first column is also the name of the node that the test makes in its temporary
        // folder, and chooses how it is made; the second is the reason expected in the message.
        QTest::newRow("a character device") << "device"
                                            << "it is a device, not a file";
        QTest::newRow("a FIFO") << "fifo"
                                << "it is a FIFO or a socket, not a file";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder, not a file";
    }
    void saveOntoWhatIsNoFile()
    {
        QFETCH(QString, node);
        QFETCH(QString, told);
        QTemporaryDir folder;
        const QString path = folder.filePath(node);
        std::unique_ptr<FifoWatch> fifo;
        if (node == QLatin1String("device")) {
            // A null device of the test's own, so that no fault ever touches the system's.
            if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else if (node == QLatin1String("fifo")) {
            // Watches the FIFO for the whole run, so that the check at the end can tell whether
            // the program opened it.
            fifo = std::make_unique<FifoWatch>(path);
            QVERIFY(fifo->isMade());
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        // Taken before the program runs. st_mode holds the type as well as the permissions and
        // st_rdev the device number, so a node swapped for a plain file or for another device
        // shows in the comparison below.
        struct stat before = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        auto sensor = SensorProcess::simulator({});
        const qsizetype mark = sensor->mark();
        CliProcess save({"params", "-p", sensor->devicePath(), "save", path});
        QVERIFY2(save.finish() && save.exitCode() == 2, save.diagnosis());
        QVERIFY2(save.err().contains(path + QStringLiteral(" is not written: ") + told),
                 save.diagnosis());
        // The path is judged before the line is used: nothing has reached the sensor since the
        // mark.
        QCOMPARE(sensor->receivedSince(mark), QByteArray());
        struct stat after = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        if (fifo)
            QVERIFY2(!fifo->opened(), "the FIFO was opened");
    }

    void parameterFileRefused_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("not JSON") << QByteArray("moisture-max=9000") << "not a parameter file";
        // Well-formed JSON is not enough: the model has to match before the parameters are looked
        // at, here an empty set.
        QTest::newRow("another model") << QByteArray(R"({"model":"XY1","parameters":{}})") << "not a parameter file of an HV7140K";
        QTest::newRow("unknown name") << QByteArray(R"({"model":"HV7140K","parameters":{"wetness":1}})") << "no parameter \"wetness\"";
        // Within 16 bits, but it would stand for 200.00 %.
        QTest::newRow("out of range") << QByteArray(R"({"model":"HV7140K","parameters":{"moisture-max":20000}})") << "moisture-max 20000 is not a value the sensor takes";
        // The file holds raw register numbers, so a slope has to be whole. A factor such as 1.2345
        // is taken on the command line, in the rows further down, but not here.
        QTest::newRow("not whole") << QByteArray(R"({"model":"HV7140K","parameters":{"temp-slope":1.5}})") << "temp-slope 1.5 is not a value the sensor takes";
        // Neither null nor the string in the next row may be turned into a number, such as 0, and
        // sent; the message repeats the value as the file has it.
        QTest::newRow("null") << QByteArray(R"({"model":"HV7140K","parameters":{"moisture-max":null}})") << "moisture-max null is not a value the sensor takes";
        QTest::newRow("a string") << QByteArray(R"({"model":"HV7140K","parameters":{"moisture-max":"9000"}})") << "moisture-max \"9000\" is not a value the sensor takes";
        // clang-format on
    }

    void parameterFileRefused()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("bad.json")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        file.close();
        // The port is no sensor, but the message and exit status expected are those of the file,
        // which has to be found wanting first.
        CliProcess cli({"params", "restore", file.fileName(), "--port", "/dev/null"});
        QVERIFY2(cli.finish() && cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(message), cli.diagnosis());
    }

    void parameterWritten_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("value");
        // The write request as it goes over the line: station 1, function 6, the parameter's
        // register and its value. In the first row the factor 1.2345 is multiplied by 10000 to
        // 12345, which is 0x3039.
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("the scale as a factor") << "moisture-scale" << "1.2345" << frame("01060a003039") << "moisture-scale = 12345 (1.2345): written and read back";
        // Negative values go out in two's complement: 65536 - 500 = 65036, which is 0xFE0C.
        QTest::newRow("a negative offset") << "moisture-offset" << "-500" << frame("01060a02fe0c") << "moisture-offset = -500 (-5.00 %): written and read back";
        // A parameter may be given by its number instead of its name. Number 2 is written at
        // 0x0A00 + 2 * 2 = 0x0A04, and 9000 is 0x2328.
        QTest::newRow("by number") << "2" << "9000" << frame("01060a042328") << "moisture-max = 9000 (90.00 %): written and read back";
        // The value sent is not the one typed: 2 becomes 13, 0x0D in the frame, and the program
        // says so on a line of its own before the result.
        QTest::newRow("a range code for the minimum") << "moisture-min" << "2" << frame("01060a06000d") << "moisture-min 2 is a hardware range code: written as 13, as the window writes it\nmoisture-min = 13 (0.13 %): written and read back";
        // The offset is counted from 5000 in hundredths of an ohm: (5047 - 5000) / 100 = 0.47.
        QTest::newRow("the offset OF") << "temp-offset" << "5047" << frame("01060a0a13b7") << "temp-offset = 5047 (0.47 Ω): written and read back";
        // Number 6 is written at 0x0A0C, whose place in the read registers would be 8, where the
        // resistance is. The echo is therefore the last check possible, and the message must not
        // claim more.
        QTest::newRow("the hardware range") << "hardware-range" << "2" << frame("01060a0c0002") << "hardware-range = 2: written and echoed; it has no register to read it back from";
        // clang-format on
    }

    void parameterWritten()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, value);
        QFETCH(QByteArray, write);
        QFETCH(QString, shown);
        auto sensor = SensorProcess::simulator({});
        const qsizetype mark = sensor->mark();
        CliProcess cli(
            QStringList{"params", "--port", sensor->devicePath(), "set", parameter, value} +
            kPatient);
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QCOMPARE(cli.outLines(), shown.split(QLatin1Char('\n')));
        // Looks for the frame anywhere in what came in, since the read that checks the value
        // follows it.
        QVERIFY2(sensor->receivedSince(mark).contains(write), qPrintable(sensor->log()));

        // The same command without a port: the dry run has to show the very bytes that were sent
        // above. The station is named because it is the frame's first byte, 01.
        CliProcess dry({"params", "set", parameter, value, "--dry-run", "--station", "1"});
        QVERIFY2(dry.finish() && dry.exitCode() == 0, dry.diagnosis());
        // The last line is taken because the range code's row prints its remark first.
        QVERIFY2(dry.outLines().last().startsWith(QString::fromLatin1(write.toHex(' ').toUpper()) +
                                                  QStringLiteral("  write ")),
                 dry.diagnosis());
    }

    void pymodbusTakesAWrite()
    {
        auto slave = SensorProcess::pymodbus();
        // Exit status 77 is how the slave's script says that it cannot run here, which skips the
        // test; another status goes on and fails below.
        if (slave->failedToStart() || (slave->hasEnded() && slave->exitCode() == 77))
            QSKIP("no pymodbus");
        CliProcess set(
            QStringList{"params", "--port", slave->devicePath(), "set", "temp-slope", "10100"} +
            kPatient);
        QVERIFY2(set.finish() && set.exitCode() == 0, set.diagnosis());
        // A second run of the program reads the value afresh, so it is the slave that kept it and
        // not the first run that remembered it.
        CliProcess read({"params", "--port", slave->devicePath()});
        QVERIFY2(read.finish() && read.exitCode() == 0, read.diagnosis());
        QVERIFY2(read.out().contains(QLatin1String("4  temp-slope          10100  1.0100")),
                 read.diagnosis());
    }

    void pymodbusRawAndRestore()
    {
        auto slave = SensorProcess::pymodbus();
        if (slave->failedToStart() || (slave->hasEnded() && slave->exitCode() == 77))
            QSKIP("no pymodbus");
        // The options shared by the commands below, which run one after another on the same line.
        const QStringList line{"-p", slave->devicePath(), "-t", "2000"};
        // The write address 0x0A08 is read back from register 6: 2 + (0x0A08 - 0x0A00) / 2.
        CliProcess write(QStringList{"raw", "write", "0x0A08", "9950"} + line);
        QVERIFY2(write.finish() && write.exitCode() == 0, write.diagnosis());
        QVERIFY2(
            write.out().contains(QLatin1String("written, and read back from register 6 (0x0006)")),
            write.diagnosis());
        CliProcess read(QStringList{"raw", "read", "0", "2"} + line);
        QVERIFY2(read.finish() && read.exitCode() == 0, read.diagnosis());
        // The third line, after the heading and register 0. The last column reads the same 16 bits
        // as a signed number: 65336 - 65536 = -200. value() gives an empty string if the line is
        // not there, so the check fails instead of reading past the end.
        QCOMPARE(read.outLines().value(2), QStringLiteral("    1  0x0001  65336    -200"));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pymodbus.json"));
        CliProcess save(QStringList{"params", "save", path} + line);
        QVERIFY2(save.finish() && save.exitCode() == 0, save.diagnosis());
        // Restores onto the slave the file came from: the values are the same, yet they are still
        // written and read back, as the line for temp-slope shows.
        CliProcess restore(QStringList{"params", "restore", path} + line);
        QVERIFY2(restore.finish() && restore.exitCode() == 0, restore.diagnosis());
        QVERIFY2(restore.out().contains(QLatin1String("temp-slope = 9950 (0.9950): written and "
                                                      "read back")),
                 restore.diagnosis());
    }

    // An echo proves that a write arrived, not that it was kept. This sensor echoes 9000 and goes
    // on holding 10000, so the read afterwards has to catch it and the command has to fail.
    void sensorThatDoesNotTakeAValue()
    {
        const auto sensor = stubbornSensor();
        if (!sensor)
            QSKIP("no pymodbus");
        CliProcess cli(
            QStringList{"params", "--port", sensor->devicePath(), "set", "moisture-max", "9000"} +
            kPatient);
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 1, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("moisture-max = 9000 (90.00 %) was echoed, but "
                                                  "the sensor holds 10000 (100.00 %): it did not "
                                                  "take the value")),
                 cli.diagnosis());
    }

    void addressQueriedAndChanged()
    {
        auto sensor = SensorProcess::simulator({"--station", "7"}, 19200);
        // The simulator runs at 19200, so the commands here have to be given the rate; the shorter
        // time-out bounds the wait for an address at which nobody answers.
        const QStringList line = {"--port", sensor->devicePath(), "--baud",
                                  "19200",  "--timeout",          "1000"};
        // Asked without a station number, as for a sensor whose address is not known; the answer
        // has to name 7.
        CliProcess query(QStringList{"address", "query"} + line);
        QVERIFY2(query.finish() && query.exitCode() == 0, query.diagnosis());
        QCOMPARE(query.out(), QStringLiteral("station 7\n"));

        // Marked after the query, so that the change's own requests come first in what is compared
        // below: three frames of eight bytes, 24 in all. Station 12 is 0x0C there, and stays
        // silent at the first read because it is free.
        const qsizetype mark = sensor->mark();
        CliProcess change(QStringList{"address", "change", "12", "--station", "7"} + line);
        QVERIFY2(change.finish() && change.exitCode() == 0, change.diagnosis());
        QCOMPARE(change.out(), QStringLiteral("station 7 is now station 12, and answers there\n"));
        // Whether the new address is free, the write to the old station, then a read at the new
        // one.
        QCOMPARE(sensor->receivedSince(mark).first(24),
                 frame("0c0300000001") + frame("07060b00000c") + frame("0c0300000001"));

        // The sensor works at its new station for an ordinary command too.
        CliProcess measure(QStringList{"measure", "--station", "12"} + line);
        QVERIFY2(measure.finish() && measure.exitCode() == 0, measure.diagnosis());
    }

    // The echo again proves nothing: the slave stays at 1, the station used when none is given.
    // The program has to try both addresses to tell this from a sensor that moved or one that has
    // gone silent.
    void addressChangeNotTaken()
    {
        const auto sensor = stubbornSensor();
        if (!sensor)
            QSKIP("no pymodbus");
        CliProcess cli({"address", "change", "5", "--port", sensor->devicePath()});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 1, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("the sensor echoed the change to 5 but still "
                                                  "answers at 1, and not at 5: it did not take "
                                                  "the change")),
                 cli.diagnosis());
    }

    void batchNumbered()
    {
        // The same sensor twice stands for two of a batch, each connected alone.
        auto sensor = SensorProcess::simulator({"--station", "7"});
        // Two Enters, one for each sensor, and then the end of input, which closes the batch as a
        // success and not as an error.
        CliProcess cli({"address", "assign", "3", "-p", sensor->devicePath()}, "\n\n");
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QCOMPARE(cli.outLines(), QStringList({"station 7 is now station 3, and answers there",
                                              "station 3 is now station 4, and answers there"}));
        // The summary goes to standard error, so that standard output holds one line per sensor
        // and nothing else.
        QVERIFY2(cli.err().contains(QLatin1String("2 sensor(s) numbered, 3 to 4")),
                 cli.diagnosis());
    }

    // The adapter pulled out between two sensors of a batch and plugged back in: the simulator
    // ends, taking its line and its link ports/COM4 with it, and a new one makes both again.
    void batchGoesOnOnceTheAdapterIsBack()
    {
        const SettingsSandbox sandbox;
        const auto plugIn = [] {
            return SensorProcess::simulator({"--station", "7", "--link", "COM4"});
        };
        auto sensor = plugIn();
        QVERIFY(sensor->isListening());
        CliProcess cli({"address", "assign", "3", "-p", "COM4"}, CliProcess::Typed{});
        // Waits for an exact count of prompts since the start. A prompt too many fails as much as
        // one too few, so the calls below have to keep step with the Enters typed.
        const auto prompted = [&cli](int times) {
            return QTest::qWaitFor(
                [&] { return cli.err().count(QLatin1String("press Enter")) == times; });
        };
        QVERIFY2(prompted(1), cli.diagnosis());
        // The first sensor goes from 7 to 3; the second prompt means that this is done and the
        // next sensor is awaited.
        cli.type("\n");
        QVERIFY2(prompted(2), cli.diagnosis());

        // Ends the simulator while the program waits at its second prompt, so the Enter that
        // follows finds no line to use.
        sensor.reset();
        // Told, and asked for again, while it is away.
        cli.type("\n");
        QVERIFY2(prompted(3), cli.diagnosis());
        // Not the platform's COM4 while the link is gone.
        QVERIFY2(!cli.err().contains(QLatin1String("/dev/ttyS")), cli.diagnosis());
        // Again at station 7, as an untouched sensor of the batch. It has to become 4: the attempt
        // that failed did not use up the number.
        sensor = plugIn();
        QVERIFY(sensor->isListening());
        cli.type("\n");
        QVERIFY2(prompted(4), cli.diagnosis());
        // The end of input at the fourth prompt closes the batch, after two sensors and in spite
        // of the attempt between them.
        cli.endInput();
        QVERIFY2(cli.finish(), cli.diagnosis());
        QCOMPARE(cli.outLines(), QStringList({"station 7 is now station 3, and answers there",
                                              "station 7 is now station 4, and answers there"}));
        QVERIFY2(cli.err().contains(QLatin1String("2 sensor(s) numbered, 3 to 4")),
                 cli.diagnosis());
    }

    // A stop at a prompt, with a line typed half-way: no Enter will come.
    void stopAtAPrompt_data()
    {
        // The two commands that wait for Enter are each stopped by the three signals; the last
        // column is what they say about how far they had come.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("told");
        const QStringList assign{"address", "assign", "3"};
        const QStringList calibrate{"calibrate", "100", "138.5", "--read-points", "--write"};
        // clang-format off
        QTest::newRow("assign, Ctrl+C") << assign << SIGINT << "0 sensor(s) numbered";
        QTest::newRow("assign, SIGTERM") << assign << SIGTERM << "0 sensor(s) numbered";
        QTest::newRow("assign, SIGHUP") << assign << SIGHUP << "0 sensor(s) numbered";
        QTest::newRow("calibrate, Ctrl+C") << calibrate << SIGINT << "stopped before the low point was read";
        QTest::newRow("calibrate, SIGTERM") << calibrate << SIGTERM << "stopped before the low point was read";
        QTest::newRow("calibrate, SIGHUP") << calibrate << SIGHUP << "stopped before the low point was read";
        // clang-format on
    }

    void stopAtAPrompt()
    {
        QFETCH(QStringList, command);
        QFETCH(int, signalNumber);
        QFETCH(QString, told);
        auto sensor = SensorProcess::simulator({});
        // Standard input stays open, so that the program can end only through the signal and not
        // through the end of its input.
        CliProcess cli(command + QStringList{"-p", sensor->devicePath()}, CliProcess::Typed{});
        QVERIFY2(cli.waitFor(QStringLiteral("press Enter")), cli.diagnosis());
        cli.type("y");
        // Without this wait the signal might arrive while the letter is still in the pipe, and the
        // case of a line begun but not finished would go untested.
        QVERIFY2(cli.waitUntilTyped(), cli.diagnosis());
        cli.interrupt(signalNumber);
        QVERIFY2(cli.finish(), cli.diagnosis());
        // An exit status of its own, with a message, shows that the program caught the signal and
        // ended in good order; a process killed by it would have neither.
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        QVERIFY2(cli.err().contains(told), cli.diagnosis());
        // Counted from the very start: the sensor is not spoken to before the first Enter, so a
        // stop at this prompt leaves it as it was.
        QVERIFY2(sensor->receivedSince(0).isEmpty(), sensor->log().toUtf8());
    }

    void rawRegisters()
    {
        auto sensor = SensorProcess::simulator({});
        CliProcess write({"raw", "write", "0x0A04", "9000", "-p", sensor->devicePath()});
        QVERIFY2(write.finish() && write.exitCode() == 0, write.diagnosis());
        // 0x0A04 is 2564, and its read register is 2 + 4 / 2 = 4.
        QCOMPARE(
            write.out(),
            QStringLiteral("register 2564 (0x0a04) = 9000: written, and read back from register 4 "
                           "(0x0004)\n"));
        CliProcess read({"raw", "read", "3", "3", "-p", sensor->devicePath()});
        QVERIFY2(read.finish() && read.exitCode() == 0, read.diagnosis());
        QCOMPARE(read.outLines().size(), 4);
        QCOMPARE(read.outLines()[2], QStringLiteral("    4  0x0004   9000    9000"));
        // The sensor itself refuses this address with a Modbus exception, which has to come out as
        // a readable message and exit status 1.
        CliProcess refused({"raw", "read", "0x0100", "1", "-p", sensor->devicePath()});
        QVERIFY2(refused.finish() && refused.exitCode() == 1, refused.diagnosis());
        QVERIFY2(refused.err().contains(QLatin1String("illegal data address")),
                 refused.diagnosis());
    }

    void calibrationComputed_data()
    {
        // The true resistance at the low and the high point, then what the sensor reads at the
        // two. In the first row the slope is (138.5 - 100) / (139.2 - 100.5) = 0.99483, giving LA
        // 9948. The offset is 100 - 0.99483 * 100.5 = 0.0194, and 5000 + 1.94 is cut off to OF
        // 5001, not rounded to 5002.
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("reads a little high") << QStringList{"100", "138.5", "100.5", "139.2"} << QStringList{"LA 9948 (slope 0.9948)", "OF 5001 (offset 0.01 Ω)"};
        // A slope of exactly 1 leaves the offset alone: 100.47 - 100. That number has no exact
        // binary form, and a difference that came out just below 0.47 would be cut off to 5046, so
        // the row pins down the precision of the arithmetic.
        QTest::newRow("offset 0.47 in 32 bits") << QStringList{"100.47", "200.47", "100", "200"} << QStringList{"LA 10000 (slope 1.0000)", "OF 5047 (offset 0.47 Ω)"};
        // An offset below zero: the slope is 20 / 19 = 1.05263 and the offset 110 - 1.05263 * 109
        // = -4.7368. 5000 - 473.68 = 4526.32 becomes OF 4526, which is shown as (4526 - 5000) /
        // 100 = -4.74.
        QTest::newRow("reads low") << QStringList{"110", "130", "109", "128"} << QStringList{"LA 10526 (slope 1.0526)", "OF 4526 (offset -4.74 Ω)"};
        // clang-format on
    }

    void calibrationComputed()
    {
        QFETCH(QStringList, points);
        QFETCH(QStringList, expected);
        // With the four numbers given and no port, this is arithmetic alone, and no sensor is
        // needed.
        CliProcess cli(QStringList{"calibrate"} + points);
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QCOMPARE(cli.outLines(), expected);
    }

    void calibrationWritten()
    {
        auto sensor = SensorProcess::simulator({});
        CliProcess cli(QStringList{"calibrate", "100.47", "200.47", "100", "200", "--write",
                                   "--port", sensor->devicePath()} +
                       kPatient);
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        // The two results are written as ordinary parameters, the slope first, and checked by
        // reading back like any other.
        QVERIFY2(cli.out().contains(
                     QStringLiteral("temp-slope = 10000 (1.0000): written and read back\n"
                                    "temp-offset = 5047 (0.47 Ω): written and read back\n")),
                 cli.diagnosis());
    }

    void calibrationReadsThePoints()
    {
        PtyPair pty;
        // Two readings in hundredths of an ohm, 100.50 and 139.20, for the two points. They are
        // those of the first row of calibrationComputed_data(), so the same LA and OF have to come
        // out.
        CalibratedSensor sensor(pty, {10050, 13920});
        // The operator presses Enter at each point.
        CliProcess cli(QStringList{"calibrate", "100", "138.5", "--read-points", "--write",
                                   "--port", pty.slavePath()} +
                           kPatient,
                       "\n\n");
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(
            cli.err().contains(QStringLiteral("Bring the PT100 to the low point (true resistance "
                                              "100.00 Ω), then press Enter.")),
            cli.diagnosis());
        const QStringList expected{"low point: the sensor reads 100.50 Ω",
                                   "high point: the sensor reads 139.20 Ω",
                                   "LA 9948 (slope 0.9948)",
                                   "OF 5001 (offset 0.01 Ω)",
                                   "temp-slope = 9948 (0.9948): written and read back",
                                   "temp-offset = 5001 (0.01 Ω): written and read back"};
        // The whole course in order: both readings, the result, then the two writes. The prompts
        // are not among them, as they go to standard error.
        QCOMPARE(cli.outLines(), expected);
        // One read of register 8 per point, and both before anything is written. The requests
        // after them are the writes and their checks.
        QCOMPARE(sensor.requests().first(2),
                 (QList<QByteArray>{frame("010300080001"), frame("010300080001")}));
    }

    void calibrationNotConfirmed()
    {
        PtyPair pty;
        // A single reading is enough, as the high point is not reached.
        CalibratedSensor sensor(pty, {10050});
        CliProcess cli({"calibrate", "100", "138.5", "--read-points", "--port", pty.slavePath()},
                       "\n");
        QVERIFY2(cli.finish(), cli.diagnosis());
        // An input that ends early is not taken for an Enter: the command fails with 2 instead of
        // reading a point that nobody set up.
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("standard input ended before the high point was "
                                                  "confirmed")),
                 cli.diagnosis());
        // The read of the low point and nothing after it.
        QCOMPARE(sensor.requests().size(), 1);
    }

private:
    // A member of the test object, so it is in place before the first test starts a program and
    // lasts until after the last one.
    SettingsSandbox m_sandbox;
};

// Needs no display, but still provides the event loop on which the processes' output and the
// sensors played here depend.
QTEST_GUILESS_MAIN(ConfigTest)

#include "tst_cli_config.moc"
