// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "ptypair.h"
#include "sensorprocess.h"
#include "soil/calibration.h"
#include "soil/samples.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Six samples of a loam from dry to wet, the sensor reading high.
const QByteArray kLoam = soil::samplesHeader() +
                         "2027-01-01T10:00:00.000+01:00,1,8.2,20.1,5.1,,,,air-dry\n"
                         "2027-01-01T11:00:00.000+01:00,1,15.6,20.3,11.8,,,,\n"
                         "2027-01-01T12:00:00.000+01:00,1,22.1,20.2,17.2,,,,\n"
                         "2027-01-01T13:00:00.000+01:00,1,30.4,20.0,24.9,250,225.1,100,\n"
                         "2027-01-01T14:00:00.000+01:00,1,38.9,19.8,31.0,,,,\n"
                         "2027-01-01T15:00:00.000+01:00,1,45.3,19.9,36.4,,,,wet\n";

// The file is emptied before the bytes go in, and closing it on return flushes them, so a program
// started afterwards reads the whole content. A failed open marks the running test as failed but
// returns from this helper alone; the caller goes on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison tells an
// absent file from an empty one and shows which it was.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The sample soil sample appended, the only one in the file.
soil::Sample onlySample(const QString &path)
{
    // Filled by the reader when it cannot read the file, and printed below so that the log says
    // why there is no sample.
    QString why;
    const auto samples = soil::readSamples(path, &why);
    if (!samples || samples->size() != 1)
        qWarning("%s", qPrintable(why));
    // With no sample, or more than one, the caller gets a default sample, and its checks on the
    // fields then fail instead of the test reading past the end of a list.
    return samples && samples->size() == 1 ? samples->first() : soil::Sample{};
}

// A calibration of station 1 from readings of 10 to 50 %: calibrated = 0.9 x reading - 2.
QString writeCalibration(const QTemporaryDir &dir, const QString &name, double lowest = 10,
                         double highest = 50)
{
    // The station is left at its default. The tests that use this file rely on that being station
    // 1.
    soil::Calibration c;
    // Lowest power first: a reading of 30 % gives -2 + 0.9 x 30 = 25 %.
    c.fit.coefficients = {-2, 0.9};
    c.fit.r2 = 0.998;
    c.fit.rmse = 0.4;
    c.fit.n = 6;
    // These limits decide whether a reading counts as inside the calibrated range. The
    // coefficients stay the same whatever the limits are, so a test can narrow the range alone.
    c.fit.readingMin = lowest;
    c.fit.readingMax = highest;
    c.made = QStringLiteral("2027-01-01T10:00:00.000+01:00");
    c.samples = QStringLiteral("loam.csv");
    const QString path = dir.filePath(name);
    // The writer returns a value when it failed, holding the reason, and nothing when it
    // succeeded.
    if (const auto failed = soil::writeCalibration(path, c))
        qWarning("%s", qPrintable(*failed));
    return path;
}

double calibratedOf(const QString &raw)
{
    return qRound((0.9 * raw.toDouble() - 2) * 100) / 100.0;
}

} // namespace

// soil sample against the simulated sensor in soil that settles or does not, and soil fit on
// samples files: what they write, what they refuse, the plot.
class SoilTest : public QObject
{
    Q_OBJECT

private slots:
    // The soil just watered drifts down for eight seconds, then holds still: the sample is the
    // mean of five readings of the settled soil, taken once they lie within 0.2 points.
    void sampleWaitsUntilTheReadingIsStable()
    {
        // The soil drifts for 8 s while the limit given by --settle is 120 s, so a slow machine
        // still has ample time to reach the stable part.
        auto sensor =
            SensorProcess::simulator({"--moisture", "30", "--temperature", "18", "--wetted", "8",
                                      "--pt100-gain", "1", "--pt100-offset", "0"});
        QVERIFY(sensor->isListening());
        // Taken before the program starts, so that the replies counted further down are those of
        // this run.
        const qsizetype mark = sensor->mark();
        QTemporaryDir dir;
        const QString samples = dir.filePath("loam.csv");
        // The masses make the reference: 250 g less 222.5 g is 27.5 g of water, about 27.5 cm3 in
        // a core of 100 cm3, hence 27.5 %. Five readings 200 ms apart cover at least 0.8 s.
        CliProcess cli({"soil", "sample", "--port", sensor->devicePath(), "--samples", samples,
                        "--wet-g", "250", "--dry-g", "222.5", "--volume-cm3", "100", "--interval",
                        "200", "--settle", "120", "--note", "third, after rain"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        // The upper bound used below comes from the stability rule: with one reading at 30.2 and
        // four at 30.0, the mean is 30.04. A mean above that would have taken in more of the
        // drift.
        const soil::Sample sample = onlySample(samples);
        // Five readings of drifting soil span a point; at most the first of the five is one.
        QVERIFY2(sample.reading >= 30 && sample.reading <= 30.04, cli.diagnosis());
        QCOMPARE(sample.temperature, 18.0);
        QCOMPARE(sample.reference, 27.5);
        QCOMPARE(sample.wetG, 250.0);
        QCOMPARE(sample.dryG, 222.5);
        QCOMPARE(sample.volumeCm3, 100.0);
        // The comma in the note is deliberate: the value must be quoted in the CSV row and come
        // back whole, not split into two columns.
        QCOMPARE(sample.note, QStringLiteral("third, after rain"));
        QCOMPARE(sample.station, 1);
        // Date and time with milliseconds and a numeric offset from UTC, such as
        // 2027-01-01T10:00:00.000+01:00, the form of the rows in kLoam.
        QVERIFY2(sample.time.contains(QRegularExpression(
                     "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$")),
                 qPrintable(sample.time));
        // It read the drifting soil first, a reading every 200 ms, and went on past it.
        const QByteArray replies = sensor->sentSince(mark);
        // A reply with two registers takes 9 bytes: station, function, byte count, four bytes of
        // data and two of CRC. Ten replies, twice as many as the mean needs, show that the program
        // kept reading.
        QVERIFY2(replies.size() / 9 >= 10, cli.diagnosis());
        // Bytes 3 and 4 of the first reply are the moisture in hundredths of a percent, high byte
        // first, so 3020 stands for 30.20 %. The casts are needed because a plain char may be
        // negative.
        QVERIFY2(std::uint8_t(replies[3]) * 256 + std::uint8_t(replies[4]) > 3020, cli.diagnosis());
        // The result printed for the operator is the settled mean, not the higher value the
        // program read first.
        QVERIFY2(cli.out().contains("reads 30.0"), cli.diagnosis());
        // Standard error is no terminal: no progress line.
        QVERIFY2(!cli.err().contains("waiting"), cli.diagnosis());
    }

    // At an even rate, 5 points in 30 s is a sixth of a point per second. Five readings 400 ms
    // apart cover 1.6 s and so about 0.27 points, more than the 0.2 allowed, and the 3 s limit
    // ends long before the drift does.
    void noStableReadingAppendsNothing()
    {
        // Five readings 400 ms apart span more than 0.2 points of soil that runs down 5 points in
        // 30 s.
        auto sensor = SensorProcess::simulator({"--moisture", "30", "--wetted", "30"});
        QVERIFY(sensor->isListening());
        QTemporaryDir dir;
        const QString samples = dir.filePath("loam.csv");
        // The file already holds six rows, so the comparison at the end catches a row added as
        // well as a file emptied or rewritten.
        put(samples, kLoam);
        CliProcess cli({"soil", "sample", "--port", sensor->devicePath(), "--samples", samples,
                        "--reference", "30", "--interval", "400", "--settle", "3"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        // A reading that never settles has an exit code of its own, apart from the 2 that these
        // tests expect for refused options and files.
        QVERIFY2(cli.exitCode() == 3, cli.diagnosis());
        QVERIFY2(cli.err().contains("no stable reading in 3 s"), cli.diagnosis());
        QCOMPARE(contents(samples), kLoam);
    }

    void progressOnATerminal_data()
    {
        // Seconds the simulated soil drifts, then seconds the program may wait. The first row
        // drifts for less time than the limit, the second for longer, which gives one success and
        // one failure.
        QTest::addColumn<int>("wetted");
        QTest::addColumn<int>("settle");
        // LINE and SAMPLES are placeholders. The device path and the temporary folder are known
        // only while the test runs, which puts them in.
        QTest::addColumn<QString>("last");
        QTest::newRow("settled") << 2 << 120 << "SAMPLES: station 1 reads 30.0";
        QTest::newRow("never settled")
            << 10 << 2 << "hv7140k: LINE at 9600 baud, station 1: no stable reading in 2 s";
    }

    // A person at a terminal, both outputs on it, sees one line written over while the soil
    // settles; it is cleared for the last word, which stands where it stood.
    void progressOnATerminal()
    {
        QFETCH(int, wetted);
        QFETCH(int, settle);
        QFETCH(QString, last);
        auto sensor =
            SensorProcess::simulator({"--moisture", "30", "--wetted", QString::number(wetted)});
        QVERIFY(sensor->isListening());
        QTemporaryDir dir;
        const QString samples = dir.filePath("loam.csv");
        // The program behaves differently when its error output is a terminal, so a
        // pseudo-terminal takes the place of the pipes of an ordinary run.
        PtyPair terminal;
        QVERIFY(terminal.isValid());
        // Started directly so that both outputs can be pointed at the same terminal. What arrives
        // there is then in the order a person would see it.
        QProcess cli;
        cli.setStandardOutputFile(terminal.slavePath());
        cli.setStandardErrorFile(terminal.slavePath());
        cli.start(QStringLiteral(HV_CLI_PATH),
                  {"soil", "sample", "--port", sensor->devicePath(), "--samples", samples,
                   "--reference", "27.5", "--interval", "200", "--settle",
                   QString::number(settle)});
        QVERIFY(cli.waitForFinished(60000));
        const QByteArray shown = terminal.received();
        // Carriage return, then the terminal sequence that erases to the end of the line. The
        // program sends this pair before it writes over the line.
        const QByteArray rewrite = "\r\x1b[K";
        // The last progress line is the one that matters, since earlier ones are overwritten by
        // the next in the same way.
        const qsizetype progress = shown.lastIndexOf(rewrite + "waiting for a stable reading: ");
        QVERIFY2(progress >= 0, shown.constData());
        // The search starts one byte further on, or it would find the rewrite that opens the
        // progress line itself.
        const qsizetype cleared = shown.indexOf(rewrite, progress + 1);
        last.replace("LINE", sensor->devicePath()).replace("SAMPLES", samples);
        // The final message must follow the erasing sequence at once, or remains of the progress
        // line would stand beside it. If no such sequence was found the first condition is false,
        // and the slice is not tried with an invalid position.
        QVERIFY2(cleared > progress &&
                     shown.sliced(cleared + rewrite.size()).startsWith(last.toUtf8()),
                 shown.constData());
    }

    // The rows cover masses that cannot be true, references outside 0 to 100 %, and options that
    // are missing, doubled or not numbers. Each names a part of the message that tells this
    // refusal from the others.
    void impossibleSampleIsRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("told");
        QTest::newRow("dry above wet")
            << QStringList{"--wet-g", "200", "--dry-g", "210", "--volume-cm3", "100"}
            << "--dry-g 210 g is more than --wet-g 200 g";
        // The volume is the divisor in the reference, so zero has to be refused before the
        // division.
        QTest::newRow("no volume")
            << QStringList{"--wet-g", "250", "--dry-g", "210", "--volume-cm3", "0"}
            << "--volume-cm3 is 0";
        // 350 g less 210 g is 140 g of water in a core of 100 cm3, or 140 %. Each number is
        // plausible alone; the result gives the mistake away.
        QTest::newRow("more water than the core holds")
            << QStringList{"--wet-g", "350", "--dry-g", "210", "--volume-cm3", "100"}
            << "the reference is 140.00 %";
        QTest::newRow("a reference above 100 %")
            << QStringList{"--reference", "101"} << "the reference is 101.00 %";
        QTest::newRow("a negative reference")
            << QStringList{"--reference", "-3"} << "the reference is -3.00 %";
        QTest::newRow("neither") << QStringList{} << "one of them";
        // A reference given directly and one worked out from masses could contradict each other,
        // so the program takes one or the other.
        QTest::newRow("both") << QStringList{"--reference", "20",  "--wet-g",      "250",
                                             "--dry-g",     "210", "--volume-cm3", "100"}
                              << "not both";
        QTest::newRow("masses without the volume")
            << QStringList{"--wet-g", "250", "--dry-g", "210"} << "all three";
        QTest::newRow("no number")
            << QStringList{"--reference", "wet"} << "--reference must be a number";
    }

    // Refused before anything is sent or appended.
    void impossibleSampleIsRefused()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, told);
        auto sensor = SensorProcess::simulator({});
        QVERIFY(sensor->isListening());
        // Marks the sensor's input before the program runs. The last check needs it to see that no
        // request reached the line.
        const qsizetype mark = sensor->mark();
        QTemporaryDir dir;
        const QString samples = dir.filePath("loam.csv");
        CliProcess cli(
            QStringList{"soil", "sample", "--port", sensor->devicePath(), "--samples", samples} +
            options);
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(told), cli.diagnosis());
        // The refusal comes before the samples file is created, so not even a file with a header
        // alone is left behind.
        QVERIFY(!QFile::exists(samples));
        // Anything sent would have reached the sensor well before the program ended.
        QCOMPARE(sensor->receivedSince(mark), QByteArray());
    }

    // Rows go only after the header of a samples file, never after another file's lines.
    void sampleRefusesAnotherFile()
    {
        auto sensor = SensorProcess::simulator({});
        QVERIFY(sensor->isListening());
        QTemporaryDir dir;
        const QString rows = dir.filePath("rows.csv");
        // A CSV header with some of the same words but other columns. Rows of a sample added under
        // it would be read as something they are not.
        const QByteArray measured = "time,port,station,moisture_percent\n";
        put(rows, measured);
        CliProcess cli({"soil", "sample", "--port", sensor->devicePath(), "--samples", rows,
                        "--reference", "20"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains("is not a samples file: line 1 is not the header"),
                 cli.diagnosis());
        // The refused file must be the same byte for byte, with neither a header nor a row added.
        QCOMPARE(contents(rows), measured);
    }

    void fitWritesTheCalibration()
    {
        QTemporaryDir dir;
        const QString samples = dir.filePath("loam.csv");
        const QString out = dir.filePath("loam.json");
        put(samples, kLoam);
        CliProcess cli({"soil", "fit", samples, "--out", out});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        QString why;
        // Read back with the program's own reader, which proves that the file can be used again
        // and gives the reason if it cannot.
        const auto calibration = soil::readCalibration(out, &why);
        QVERIFY2(calibration, qPrintable(why));
        QCOMPARE(calibration->fit.model, soil::Model::Linear);
        QCOMPARE(calibration->fit.n, 6);
        QCOMPARE(calibration->station, 1);
        // The calibration keeps the bare name of the samples file, not the path into the temporary
        // folder.
        QCOMPARE(calibration->samples, QStringLiteral("loam.csv"));
        // The range is that of the sensor's readings in kLoam, 8.2 in the driest sample and 45.3
        // in the wettest, not that of the references, which run from 5.1 to 36.4.
        QCOMPARE(calibration->fit.readingMin, 8.2);
        QCOMPARE(calibration->fit.readingMax, 45.3);
        QVERIFY(calibration->fit.r2 > 0.99);
        // Parsed a second time as plain JSON. The reader used above could agree with the writer on
        // a misspelt key, and other programs that read the file would then miss it.
        const QJsonObject json = QJsonDocument::fromJson(contents(out)).object();
        for (const char *key : {"model", "coefficients", "r2", "rmse", "n", "reading_min",
                                "reading_max", "station", "made", "samples"})
            QVERIFY2(json.contains(QLatin1String(key)), key);
        QVERIFY2(QDateTime::fromString(json.value("made").toString(), Qt::ISODateWithMs).isValid(),
                 qPrintable(json.value("made").toString()));
        // Each sample with its residual, the coefficients, R2, RMSE and the range.
        QVERIFY2(cli.out().contains("2027-01-01T10:00:00.000+01:00       8.20         5.10"),
                 cli.diagnosis());
        // The texts stop after the leading digits, so a small change in the last decimals of the
        // fit does not break the test.
        for (const char *told : {"coefficients: a0 = ", "R2 0.99", "RMSE 0.",
                                 "calibrated range: readings from 8.20 to 45.30 %"})
            QVERIFY2(cli.out().contains(QLatin1String(told)), cli.diagnosis());
        // The readings span 37.1 points and lie close to a line, so neither of the warnings that
        // fitWarns looks for is due.
        QVERIFY2(!cli.err().contains("warning"), cli.diagnosis());
    }

    void fitRefused_data()
    {
        QTest::addColumn<QByteArray>("samples");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("told");
        // The rows use the columns of kLoam: time, station, reading, temperature, reference, two
        // masses, volume and note. The time is just the letter t, because the fit has no use for
        // it.
        const QByteArray header = soil::samplesHeader();
        // A line passes exactly through two points, which would leave no residual to judge it by.
        // The quadratic row below has three samples for the same reason.
        QTest::newRow("two samples") << header + "t,1,10,,8,,,,\nt,1,30,,26,,,,\n"
                                     << QStringList{} << "2 samples are too few for a linear fit";
        QTest::newRow("three samples, quadratic")
            << header + "t,1,10,,8,,,,\nt,1,20,,17,,,,\nt,1,30,,26,,,,\n"
            << QStringList{"--model", "quadratic"} << "3 samples are too few for a quadratic fit";
        // Three samples would be enough for a line, but they share one reading, so no slope can be
        // found from them.
        QTest::newRow("one reading") << header + "t,1,20,,8,,,,\nt,1,20,,17,,,,\nt,1,20,,26,,,,\n"
                                     << QStringList{} << "1 distinct readings";
        // Station 1 has two rows and is named once in the message, and the stations come in rising
        // order.
        QTest::newRow("two stations")
            << header + "t,1,10,,8,,,,\nt,1,20,,17,,,,\nt,2,30,,26,,,,\nt,3,30,,26,,,,\n"
            << QStringList{} << "holds samples of stations 1, 2, 3: --station tells which";
        // Station 1 alone has enough samples. Asking for station 2 leaves one, which shows that
        // the count is made after the rows are chosen, not over the whole file.
        QTest::newRow("a station with too few")
            << header + "t,1,10,,8,,,,\nt,1,20,,17,,,,\nt,1,30,,26,,,,\nt,2,30,,26,,,,\n"
            << QStringList{"--station", "2"} << "station 2: 1 samples are too few";
        QTest::newRow("no samples file")
            << QByteArray("time,port,station\n") << QStringList{} << "is not a samples file";
        QTest::newRow("a cubic") << kLoam << QStringList{"--model", "cubic"}
                                 << "--model is linear or quadratic";
        // An option of the commands that talk to a sensor is refused rather than ignored, since
        // the fit works from the file alone.
        QTest::newRow("a line option") << kLoam << QStringList{"--port", "/dev/ttyUSB0"}
                                       << "soil fit reads no sensor and takes no --port";
    }

    void fitRefused()
    {
        QFETCH(QByteArray, samples);
        QFETCH(QStringList, options);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath("loam.csv");
        const QString out = dir.filePath("loam.json");
        put(path, samples);
        CliProcess cli(QStringList{"soil", "fit", path, "--out", out} + options);
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(told), cli.diagnosis());
        // A refused fit leaves no output, so a file that exists can be taken as the result of a
        // fit.
        QVERIFY(!QFile::exists(out));
    }

    // Readings of a narrow span and a sample far off the curve: written, and told.
    void fitWarns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sand.csv");
        const QString out = dir.filePath("sand.json");
        QByteArray samples = soil::samplesHeader();
        // Readings run from 20 to 28.8, a span of 8.80 points. References follow a line with 0.05
        // added on odd rows, except where i is 5: reading 24.00 has reference 30 instead of 18.55.
        // Counted from one, that is sample 6.
        for (int i = 0; i < 12; ++i)
            samples += "t,4," + QByteArray::number(20 + 0.8 * i) + ",," +
                       QByteArray::number(i == 5 ? 30.0 : 15 + 0.7 * i + (i % 2) * 0.05) + ",,,,\n";
        put(path, samples);
        CliProcess cli({"soil", "fit", path, "--out", out});
        QVERIFY2(cli.finish(), cli.diagnosis());
        // Warnings leave the exit code at 0: the calibration is made, and it is left to the
        // operator to judge it.
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(cli.err().contains("warning: the readings span only 8.80 points"),
                 cli.diagnosis());
        QVERIFY2(cli.err().contains("warning: sample 6 (reading 24.00 %, reference 30.00 %)"),
                 cli.diagnosis());
        QString why;
        const auto calibration = soil::readCalibration(out, &why);
        QVERIFY2(calibration, qPrintable(why));
        // The station comes from the rows of the file, here 4, without a --station option, because
        // they hold one station.
        QCOMPARE(calibration->station, 4);
    }

    // Without its plugin the plot is told as not drawn; the calibration is written all the same.
    void fitWithoutThePlotPlugin()
    {
        QTemporaryDir dir;
        // The program looks for the plugin beside itself, among other places. A copy alone in an
        // empty folder finds none there, whatever the build folder holds.
        const QString program = dir.filePath(QStringLiteral("hv7140k"));
        QVERIFY(QFile::copy(QStringLiteral(HV_CLI_PATH), program));
        const QString samples = dir.filePath("loam.csv");
        put(samples, kLoam);
        QProcess cli;
        cli.start(program, {"soil", "fit", samples, "--out", dir.filePath("loam.json"), "--plot",
                            dir.filePath("loam.png")});
        QVERIFY(cli.waitForFinished(60000));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // A code of its own tells a script that the plot failed although the fit succeeded.
        QCOMPARE(cli.exitCode(), 4);
        // The message names the folder of the copy. The second place searched follows the word
        // "and" and is left unchecked, as it depends on the installation.
        QVERIFY2(err.startsWith(QStringLiteral("hv7140k: the plot is not drawn: "
                                               "hv7140k-soilplot.so is missing from %1 and ")
                                    .arg(dir.path())),
                 qPrintable(err));
        QString why;
        QVERIFY2(soil::readCalibration(dir.filePath("loam.json"), &why), qPrintable(why));
        QVERIFY(!QFile::exists(dir.filePath("loam.png")));
    }

    // Station 1 has a calibration, station 2 none: after the other columns and keys, the
    // calibrated moisture and whether the reading is in range for the one, empty or null for the
    // other.
    void measureCalibrated()
    {
        // One simulator answers for both stations, so a single run shows a calibrated and an
        // uncalibrated row side by side.
        auto sensor = SensorProcess::simulator({"--station", "1,2", "--moisture", "30"});
        QVERIFY(sensor->isListening());
        QTemporaryDir dir;
        const QString wide = writeCalibration(dir, "wide.json");
        // The part shared by the three runs below, which differ in the output format and the
        // calibration given.
        const QStringList line{"measure", "--port", sensor->devicePath(), "--station", "1,2"};

        CliProcess json(line + QStringList{"--json", "--soil", wide});
        QVERIFY2(json.finish() && json.exitCode() == 0, json.diagnosis());
        QCOMPARE(json.outLines().size(), 2);
        const QJsonObject one = QJsonDocument::fromJson(json.outLines()[0].toUtf8()).object();
        const QJsonObject two = QJsonDocument::fromJson(json.outLines()[1].toUtf8()).object();
        // The seven columns of the CSV header checked further down, and the two that the
        // calibration adds.
        QCOMPARE(one.keys().size(), 9);
        // The order of the keys is checked in the raw line, because QJsonObject sorts its keys and
        // would hide it.
        QVERIFY2(json.outLines()[0].contains(
                     QRegularExpression("\"detail\":\"\",\"moisture_calibrated_percent\":[0-9.]+,"
                                        "\"calibrated_range\":true}$")),
                 json.diagnosis());
        // The program prints two decimals, so the values may differ by half a hundredth from
        // rounding; 0.006 leaves a little more for binary fractions.
        QVERIFY(qAbs(one.value("moisture_calibrated_percent").toDouble() -
                     calibratedOf(QString::number(one.value("moisture_percent").toDouble()))) <
                0.006);
        // A key that is absent would give an undefined value, for which isNull is false. These
        // checks therefore show that the keys are there and hold null.
        QVERIFY(two.value("moisture_calibrated_percent").isNull());
        QVERIFY(two.value("calibrated_range").isNull());

        CliProcess csv(line + QStringList{"--csv", "--soil", wide});
        QVERIFY2(csv.finish() && csv.exitCode() == 0, csv.diagnosis());
        QCOMPARE(csv.outLines().value(0),
                 QStringLiteral("time,port,station,moisture_percent,temperature_celsius,status,"
                                "detail,moisture_calibrated_percent,calibrated_range"));
        const QStringList first = csv.outLines().value(1).split(',');
        const QStringList second = csv.outLines().value(2).split(',');
        QCOMPARE(first.size(), 9);
        QVERIFY(qAbs(first[7].toDouble() - calibratedOf(first[3])) < 0.006);
        QCOMPARE(first[8], QStringLiteral("true"));
        QCOMPARE(second.size(), 9);
        // The row keeps its two empty fields at the end, so each line has as many columns as the
        // header.
        QCOMPARE(second.mid(7), (QStringList{"", ""}));

        // Readings of 30 % and more lie outside a calibration made from 10 to 20 %.
        const QString narrow = writeCalibration(dir, "narrow.json", 10, 20);
        // The prefix 2= gives the file to station 2, although the calibration itself was written
        // for station 1. Station 1 then has none, the reverse of the runs above.
        CliProcess text(line + QStringList{"--soil", "2=" + narrow});
        QVERIFY2(text.finish() && text.exitCode() == 0, text.diagnosis());
        QVERIFY2(!text.outLines().value(0).contains("calibrated"), text.diagnosis());
        QVERIFY2(text.outLines().value(1).contains(QRegularExpression(
                     " °C  calibrated [0-9.]+ % \\(outside the calibrated range\\)$")),
                 text.diagnosis());
    }

    void measureRefusesABadCalibration_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("told");
        // Empty bytes mean that the test creates no file at all, so the reason expected is the
        // system's.
        QTest::newRow("missing") << QByteArray() << "cal.json is not read: No such file";
        QTest::newRow("samples, not a calibration")
            << kLoam << "cal.json is not a calibration file: no JSON";
        QTest::newRow("no coefficients")
            << QByteArray("{\"model\": \"linear\"}") << "\"coefficients\" must be 2 numbers";
    }

    // Nothing is sent.
    void measureRefusesABadCalibration()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, told);
        auto sensor = SensorProcess::simulator({});
        QVERIFY(sensor->isListening());
        const qsizetype mark = sensor->mark();
        QTemporaryDir dir;
        const QString path = dir.filePath("cal.json");
        // The fetched value hides the helper function of the same name in this method, so the file
        // is written with put and not read back here.
        if (!contents.isEmpty())
            put(path, contents);
        CliProcess cli({"measure", "--port", sensor->devicePath(), "--soil", path});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(told), cli.diagnosis());
        // Anything sent would have reached the sensor well before the program ended.
        QCOMPARE(sensor->receivedSince(mark), QByteArray());
    }

    // Drawn without a display through the plugin: the samples in orange, the curve in blue, the
    // 1:1 line in grey.
    void fitPlots()
    {
        QTemporaryDir dir;
        const QString samples = dir.filePath("loam.csv");
        const QString png = dir.filePath("loam.png");
        put(samples, kLoam);
        // The fit is quadratic here while the other tests use the linear default, so this run
        // covers the second model and the drawing together.
        CliProcess cli({"soil", "fit", samples, "--model", "quadratic", "--out",
                        dir.filePath("loam.json"), "--plot", png});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.exitCode() == 0, cli.diagnosis());
        QImage image;
        QVERIFY(image.loadFromData(contents(png), "PNG"));
        QVERIFY(image.width() > 600 && image.height() > 600);
        // Each comparison below adds 1 for a pixel that matches and 0 for one that does not. The
        // colour ranges are wide enough to take in slightly blended edges, yet keep the two
        // colours apart.
        int orange = 0;
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                orange += c.red() > 200 && c.green() > 80 && c.green() < 120 && c.blue() < 40;
                blue += c.blue() > 170 && c.red() < 50 && c.green() > 70 && c.green() < 110;
            }
        // Six samples with at least 50 pixels each, so markers that are missing or tiny are
        // noticed.
        QVERIFY2(orange > 6 * 50, qPrintable(QString::number(orange)));
        QVERIFY2(blue > 500, qPrintable(QString::number(blue)));
        // The 1:1 line, dashed in grey (8 on, 6 off), from the square's lower left corner
        // (100, 620) to its upper right (660, 60): the pixels centred on it, x + y = 719, or
        // those beside them are grey for most of the dashes' share of the way, whatever
        // anti-aliasing at the dashes' ends and the curve across it take.
        const auto grey = [](const QColor &c) {
            // Nearly equal channels of middling brightness: this leaves out the white background,
            // black text and axes, and the coloured marks.
            return c.red() > 95 && c.red() < 180 && qAbs(c.red() - c.green()) < 10 &&
                   qAbs(c.green() - c.blue()) < 10;
        };
        // Counts the columns, not the pixels: a column adds at most 1 even when two or three of
        // its neighbouring pixels are grey.
        int dashed = 0;
        for (int x = 100; x < 660; ++x)
            dashed += grey(image.pixelColor(x, 718 - x)) || grey(image.pixelColor(x, 719 - x)) ||
                      grey(image.pixelColor(x, 720 - x));
        // The line crosses 560 columns. Dashes of 8 with gaps of 6 cover 8/14 of them, 320
        // columns, and three quarters of that is 240. A solid line would pass too; a missing one
        // would not.
        QVERIFY2(dashed > 560 * 8 / 14 * 3 / 4, qPrintable(QString::number(dashed)));
    }
};

// The class is declared in this source file, so its generated meta-object code has to be included
// after it, or the test slots could not be found.
QTEST_MAIN(SoilTest)
#include "tst_cli_soil.moc"
