// SPDX-License-Identifier: GPL-3.0-or-later
#include "fullfilesystem.h"
#include "soil/calibration.h"
#include "soil/fit.h"
#include "soil/samples.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>

using namespace soil;

// Lets a Model be stored in a QVariant, which is how addColumn() and QFETCH carry it from a data
// row to its test.
Q_DECLARE_METATYPE(soil::Model)

namespace {

// The least-squares coefficients by another road than the library's: the normal equations,
// solved by Cramer's rule in long double.
std::vector<long double> normalEquations(const QList<Point> &points, int m)
{
    // The matrix holds the sums of reading^(i+j) and the vector those of reading^i times the
    // reference. Both must start at zero because they are summed up in place. They are sized for a
    // quadratic; a line uses only the first two rows and columns.
    std::array<std::array<long double, 3>, 3> a{};
    std::array<long double, 3> b{};
    for (const Point &p : points)
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j)
                a[i][j] += std::pow((long double)p.reading, i + j);
            b[i] += std::pow((long double)p.reading, i) * p.reference;
        }
    // Knows the two sizes in use: 2 for a line, and 3 for a quadratic, expanded along the first
    // row.
    const auto det = [m](const std::array<std::array<long double, 3>, 3> &x) {
        if (m == 2)
            return x[0][0] * x[1][1] - x[0][1] * x[1][0];
        return x[0][0] * (x[1][1] * x[2][2] - x[1][2] * x[2][1]) -
               x[0][1] * (x[1][0] * x[2][2] - x[1][2] * x[2][0]) +
               x[0][2] * (x[1][0] * x[2][1] - x[1][1] * x[2][0]);
    };
    // Nonzero only if there are at least m distinct readings; the rows that reach this function
    // keep to that, as the divisions below need it.
    const long double whole = det(a);
    std::vector<long double> c;
    for (int k = 0; k < m; ++k) {
        // Each coefficient needs a fresh copy with its own column replaced. For readings 10 to 40
        // and references 5 to 35 the matrix is 4, 100, 100, 3000 and the vector 80, 2500. The
        // determinant is 2000, the replaced ones are -10000 and 2000, so the coefficients are -5
        // and 1.
        auto replaced = a;
        for (int i = 0; i < m; ++i)
            replaced[i][k] = b[i];
        c.push_back(det(replaced) / whole);
    }
    // The constant term comes first and the highest power last, the order in which the library's
    // coefficients are compared with these.
    return c;
}

// Pairs the two lists by index. The references must be at least as many as the readings, since
// only the length of the readings is looked at.
QList<Point> pointsOf(const QList<double> &readings, const QList<double> &references)
{
    QList<Point> points;
    for (qsizetype i = 0; i < readings.size(); ++i)
        points << Point{readings[i], references[i]};
    return points;
}

// A small valid calibration that several tests share: four samples, readings from 10 to 45. The
// tests rely on these numbers, so a change here has to be carried into them.
Calibration someCalibration()
{
    QString why;
    Calibration c;
    // Dereferenced without a check, which holds because four samples at four distinct readings are
    // enough for a line.
    c.fit = *fitPoints(pointsOf({10, 20, 30, 45}, {7, 16.5, 24, 38}), Model::Linear, &why);
    c.station = 3;
    c.made = QStringLiteral("2027-01-01T10:00:00+01:00");
    c.samples = QStringLiteral("loam.csv");
    return c;
}

} // namespace

// Goes through the soil library in the order of its use: fitting samples, warning about a poor
// fit, the file of samples, the file of the calibration and the calibrated reading. The library's
// functions tell of failure in two ways. Those that produce something return an empty optional and
// put the reason into why, while appendSample() and writeCalibration() return the error itself, so
// for them an empty result means success.
class SoilTest : public QObject
{
    Q_OBJECT

private slots:
    void fitMatchesTheNormalEquations_data()
    {
        QTest::addColumn<QList<double>>("readings");
        QTest::addColumn<QList<double>>("references");
        QTest::addColumn<Model>("model");
        QTest::newRow("an exact line")
            << QList<double>{10, 20, 30, 40} << QList<double>{5, 15, 25, 35} << Model::Linear;
        QTest::newRow("a sand, scattered")
            << QList<double>{8.2, 15.6, 22.1, 30.4, 38.9, 45.3}
            << QList<double>{5.1, 11.8, 17.2, 24.9, 31.0, 36.4} << Model::Linear;
        // Two distinct readings among three samples, the least that a line is fitted to.
        QTest::newRow("repeated readings")
            << QList<double>{10, 10, 30} << QList<double>{8, 9, 25} << Model::Linear;
        QTest::newRow("a clay that bends")
            << QList<double>{5, 12, 20, 28, 36, 44, 50}
            << QList<double>{2.1, 7.9, 15.8, 25.2, 35.9, 47.6, 57.3} << Model::Quadratic;
        // The least for a quadratic on both counts: four samples, at three distinct readings.
        QTest::newRow("quadratic, four samples at three readings")
            << QList<double>{12.5, 12.5, 30, 55} << QList<double>{9, 10, 27, 49}
            << Model::Quadratic;
        // Readings far from zero and close together make the powers nearly proportional to one
        // another, which is hard on the precision of a fit.
        QTest::newRow("an organic soil, readings high")
            << QList<double>{61.3, 64.0, 70.2, 75.5, 80.1}
            << QList<double>{48.0, 51.2, 58.9, 63.0, 69.4} << Model::Quadratic;
    }

    // Holds the coefficients against a second calculation, then works out the error figures anew
    // from those expected coefficients and not from the fitted ones, so a mistake in the fit
    // cannot confirm itself.
    void fitMatchesTheNormalEquations()
    {
        QFETCH(QList<double>, readings);
        QFETCH(QList<double>, references);
        QFETCH(Model, model);
        const QList<Point> points = pointsOf(readings, references);
        QString why;
        const std::optional<Fit> fit = fitPoints(points, model, &why);
        QVERIFY2(fit, qPrintable(why));
        const std::vector<long double> expected = normalEquations(points, coefficientCount(model));
        // Compared before the loop, which indexes both lists by the expected length.
        QCOMPARE(fit->coefficients.size(), expected.size());
        // The tolerance is relative for coefficients larger than 1 and absolute for smaller ones,
        // so that a coefficient near zero is not held to an impossible precision.
        for (std::size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(std::abs(fit->coefficients[i] - expected[i]) <=
                         1e-9L * std::max(1.0L, std::abs(expected[i])),
                     qPrintable(QStringLiteral("coefficient %1 is %2, not %3")
                                    .arg(i)
                                    .arg(fit->coefficients[i], 0, 'g', 17)
                                    .arg(double(expected[i]), 0, 'g', 17)));
        long double squares = 0;
        long double total = 0;
        long double mean = 0;
        for (const Point &p : points)
            mean += p.reference / (long double)points.size();
        for (const Point &p : points) {
            long double fitted = 0;
            // Horner's scheme from the highest power down. With -5 and 1 at reading 10 it gives 1,
            // then 1 * 10 - 5 = 5. The index is unsigned, so it is tested before it is decreased
            // and the loop ends at 0 without wrapping.
            for (std::size_t i = expected.size(); i-- > 0;)
                fitted = fitted * p.reading + expected[i];
            squares += (p.reference - fitted) * (p.reference - fitted);
            total += (p.reference - mean) * (p.reference - mean);
        }
        // The mean is taken over all samples, not over the samples less the number of
        // coefficients.
        QVERIFY(std::abs(fit->rmse - std::sqrt(squares / points.size())) < 1e-9);
        // The share of the scatter about the mean that the curve explains. The division needs
        // references that are not all equal, which holds for these rows.
        QVERIFY(std::abs(fit->r2 - (1 - squares / total)) < 1e-9);
        QCOMPARE(fit->n, points.size());
        QCOMPARE(fit->readingMin, *std::min_element(readings.begin(), readings.end()));
        QCOMPARE(fit->readingMax, *std::max_element(readings.begin(), readings.end()));
    }

    // A fit can be refused on two counts: too few samples, or enough samples at too few distinct
    // readings. A line needs 3 samples at 2 readings, a quadratic 4 at 3.
    void tooLittleIsRefused_data()
    {
        QTest::addColumn<QList<double>>("readings");
        QTest::addColumn<Model>("model");
        QTest::addColumn<QString>("told");
        QTest::newRow("two samples, linear")
            << QList<double>{10, 30} << Model::Linear << "2 samples are too few for a linear fit";
        QTest::newRow("three samples, quadratic") << QList<double>{10, 20, 30} << Model::Quadratic
                                                  << "3 samples are too few for a quadratic fit";
        // Four samples would be enough for a line, so the refusal can only come from the single
        // reading they share.
        QTest::newRow("one reading, linear") << QList<double>{25, 25, 25, 25} << Model::Linear
                                             << "1 distinct readings, too few for a linear fit";
        QTest::newRow("two readings, quadratic")
            << QList<double>{10, 10, 40, 40, 40} << Model::Quadratic
            << "2 distinct readings, too few for a quadratic fit";
    }

    void tooLittleIsRefused()
    {
        QFETCH(QList<double>, readings);
        QFETCH(Model, model);
        QFETCH(QString, told);
        QList<double> references;
        // The list's length before the append is added to each value, so repeated readings still
        // get different references: four times 25 gives 20, 21, 22 and 23.
        for (const double r : readings)
            references << r * 0.8 + double(references.size());
        QString why;
        QVERIFY(!fitPoints(pointsOf(readings, references), model, &why));
        QVERIFY2(why.contains(told), qPrintable(why));
    }

    // Each text is a part of one warning, in the order the warnings come. An empty list means that
    // there must be none.
    void warnings_data()
    {
        QTest::addColumn<QList<double>>("readings");
        QTest::addColumn<QList<double>>("references");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("dry to wet, scattered evenly")
            << QList<double>{8.2, 15.6, 22.1, 30.4, 38.9, 45.3}
            << QList<double>{5.1, 11.8, 17.2, 24.9, 31.0, 36.4} << QStringList{};
        // 36.5 - 30 = 6.5 points. The sample itself lies close to a line, so the span is the only
        // thing to warn about.
        QTest::newRow("a narrow span")
            << QList<double>{30, 32, 34, 36.5} << QList<double>{26, 28, 30.1, 32}
            << QStringList{"span only 6.50 points (30.00 to 36.50 %)"};
        // Sixteen samples on a line, one weighed wrong.
        QTest::newRow("a sample off the curve")
            << QList<double>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80}
            << QList<double>{5.6,  9.9,  14.6, 19.1, 23.4, 28.1, 32.4, 45.0,
                             41.6, 45.9, 50.6, 54.9, 59.6, 63.9, 68.6, 72.9}
            << QStringList{"sample 8 (reading 40.00 %, reference 45.00 %)"};
    }

    void warnings()
    {
        QFETCH(QList<double>, readings);
        QFETCH(QList<double>, references);
        QFETCH(QStringList, told);
        const QList<Point> points = pointsOf(readings, references);
        QString why;
        const std::optional<Fit> fit = fitPoints(points, Model::Linear, &why);
        QVERIFY(fit);
        const QStringList warned = soil::warnings(*fit, points);
        // Comparing the counts first catches a warning too many and keeps the index below within
        // both lists.
        QCOMPARE(warned.size(), told.size());
        for (qsizetype i = 0; i < told.size(); ++i)
            QVERIFY2(warned[i].contains(told[i]), qPrintable(warned[i]));
    }

    void referenceFromMasses()
    {
        // 250.0 g wet, 212.5 g dry in a 100 cm3 ring: 37.5 g of water, 37.5 % by volume.
        QCOMPARE(soil::referenceFromMasses(250.0, 212.5, 100), 37.5);
    }

    // Appended sample by sample, read back as written: the header once, a note with a comma, a
    // quote and a line break kept whole, masses empty where the reference was given.
    void samplesAppendAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("loam.csv"));
        // The reference is given directly, so the three masses and volumes stay empty. The note
        // holds the characters that a CSV field must quote.
        Sample given{QStringLiteral("2027-01-01T10:00:00.000+01:00"),
                     2,
                     18.25,
                     21.5,
                     15.1,
                     std::nullopt,
                     std::nullopt,
                     std::nullopt,
                     QStringLiteral("dry, \"as\nfound\"")};
        // Here the reference comes from the weighing, (250 - 220) g in 100 cm3 = 30 %, and the
        // temperature and the note are empty.
        Sample weighed{QStringLiteral("2027-01-01T11:00:00.000+01:00"),
                       2,
                       31.004,
                       std::nullopt,
                       soil::referenceFromMasses(250, 220, 100),
                       250,
                       220,
                       100,
                       {}};
        // The file does not exist yet: this append has to create it with its header, and the next
        // has to find the header there and leave it alone.
        QVERIFY(!appendSample(path, given));
        QVERIFY(!appendSample(path, weighed));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        QVERIFY(contents.startsWith(samplesHeader()));
        QCOMPARE(contents.count(samplesHeader()), 1);
        QString why;
        const auto read = readSamples(path, &why);
        QVERIFY2(read, qPrintable(why));
        // Checked before the two samples are taken out by index.
        QCOMPARE(read->size(), 2);
        for (const auto &[got, want] : {std::pair{read->at(0), given}, {read->at(1), weighed}}) {
            QCOMPARE(got.time, want.time);
            QCOMPARE(got.station, want.station);
            QCOMPARE(got.reading, want.reading);
            QCOMPARE(got.temperature, want.temperature);
            QCOMPARE(got.reference, want.reference);
            QCOMPARE(got.wetG, want.wetG);
            QCOMPARE(got.dryG, want.dryG);
            QCOMPARE(got.volumeCm3, want.volumeCm3);
            QCOMPARE(got.note, want.note);
        }
    }

    void notASamplesFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("told");
        const QByteArray header = samplesHeader();
        QTest::newRow("empty") << QByteArray() << "line 1 is not the header";
        QTest::newRow("measure's rows")
            << QByteArray("time,port,station,moisture_percent\n") << "line 1 is not the header";
        // Seven commas make 8 fields. The rows below have eight commas and so 9 fields, which lets
        // them get as far as the values.
        QTest::newRow("a field short") << header + "t,1,20,,18,,,\n"
                                       << "line 2 has 8 fields";
        QTest::newRow("a reading that is no number") << header + "t,1,wet,,18,,,,\n"
                                                     << "line 2: reading_percent is \"wet\"";
        QTest::newRow("station 0") << header + "t,0,20,,18,,,,\n"
                                   << "line 2: station is \"0\"";
        QTest::newRow("an open quote") << header + "t,1,20,,18,,,,\"dry\n"
                                       << "not closed";
    }

    // The parser takes the bytes themselves, so no file is needed to test its refusals.
    void notASamplesFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, told);
        QString why;
        QVERIFY(!parseSamples(contents, &why));
        QVERIFY2(why.contains(told), qPrintable(why));
    }

    // On a full disk the sample is told as not written, and the file holds whole rows only.
    void sampleOnAFullDisk()
    {
        // Needs a small file system of its own that can be filled up. Where it cannot be mounted
        // the test is skipped, with the reason, and does not fail.
        FullFileSystem tmpfs;
        if (!tmpfs.isMounted())
            QSKIP(qPrintable(tmpfs.whyNot()));
        const QString path = tmpfs.filePath(QStringLiteral("samples.csv"));
        // The long note makes two rows take more than 6000 bytes. tmpfs hands out whole pages, so
        // where these are 4096 bytes the page that holds the first row may still take the start of
        // the second on a full disk. That is the case in which half a row could be left behind.
        Sample sample{QStringLiteral("2027-01-01T10:00:00.000+01:00"),
                      1,
                      20,
                      20,
                      18,
                      {},
                      {},
                      {},
                      QString(3000, QLatin1Char('x'))};
        QVERIFY(!appendSample(path, sample));
        QVERIFY(tmpfs.fill());
        const std::optional<QString> failed = appendSample(path, sample);
        QVERIFY(failed);
        // The message has to name the file, so that the user knows which sample was not kept.
        QVERIFY2(failed->contains(path), qPrintable(*failed));
        QVERIFY(tmpfs.free());
        QString why;
        const auto read = readSamples(path, &why);
        QVERIFY2(read, qPrintable(why));
        // Only the row from before the disk was full is left. Any remains of the second would have
        // made the parser refuse the file or count one more.
        QCOMPARE(read->size(), 1);
    }

    // Writes the shared calibration, reads it back and compares field by field, so the JSON has to
    // carry enough digits for the coefficients and error figures to come back.
    void calibrationRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cal.json"));
        const Calibration written = someCalibration();
        QVERIFY(!writeCalibration(path, written));
        QString why;
        const std::optional<Calibration> read = readCalibration(path, &why);
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(read->fit.coefficients, written.fit.coefficients);
        QCOMPARE(read->fit.model, written.fit.model);
        QCOMPARE(read->fit.r2, written.fit.r2);
        QCOMPARE(read->fit.rmse, written.fit.rmse);
        QCOMPARE(read->fit.n, 4);
        QCOMPARE(read->fit.readingMin, 10.0);
        QCOMPARE(read->fit.readingMax, 45.0);
        QCOMPARE(read->station, 3);
        QCOMPARE(read->made, written.made);
        QCOMPARE(read->samples, written.samples);
    }

    void notACalibrationFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("told");
        // Starting from a valid file and changing one thing makes sure that the refusal is for
        // that thing. The replacements depend on the exact spelling of the JSON: if that changes,
        // nothing is replaced, the file stays valid and the test fails.
        const QByteArray good = calibrationJson(someCalibration());
        QByteArray wrongModel = good;
        wrongModel.replace("\"linear\"", "\"cubic\"");
        QByteArray threeCoefficients = good;
        // Puts a third number in front of the two of a line, while the model still says linear.
        threeCoefficients.replace("\"coefficients\": [", "\"coefficients\": [1,");
        QByteArray noStation = good;
        // Renaming the key leaves the JSON well formed but takes the station away.
        noStation.replace("\"station\"", "\"stations\"");
        QTest::newRow("not JSON") << QByteArray("model=linear") << "no JSON at byte";
        QTest::newRow("an array") << QByteArray("[1, 2]") << "no JSON object";
        QTest::newRow("a cubic") << wrongModel << "neither linear nor quadratic";
        QTest::newRow("three coefficients of a line")
            << threeCoefficients << "must be 2 numbers for a linear model";
        QTest::newRow("no station") << noStation << "\"station\" is missing";
    }

    void notACalibrationFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cal.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closed before the reading, because QFile buffers and the bytes might otherwise not be in
        // the file yet.
        file.close();
        QString why;
        QVERIFY(!readCalibration(path, &why));
        // The message starts with the path and the kind of failure; the detail from the row
        // follows.
        QVERIFY2(why.startsWith(path + QStringLiteral(" is not a calibration file: ")),
                 qPrintable(why));
        QVERIFY2(why.contains(told), qPrintable(why));
    }

    // A file that cannot be opened is told as not read, in other words than one that was read and
    // found not to be a calibration.
    void missingCalibrationFile()
    {
        QString why;
        QVERIFY(!readCalibration(QStringLiteral("/nonexistent/cal.json"), &why));
        QVERIFY2(why.startsWith(QStringLiteral("/nonexistent/cal.json is not read: ")),
                 qPrintable(why));
    }

    // The shared calibration covers readings from 10 to 45, and both ends count as inside.
    void calibratedReading_data()
    {
        QTest::addColumn<double>("reading");
        QTest::addColumn<bool>("inRange");
        QTest::newRow("inside") << 25.0 << true;
        QTest::newRow("at the lowest") << 10.0 << true;
        QTest::newRow("at the highest") << 45.0 << true;
        QTest::newRow("drier than the samples") << 4.0 << false;
        QTest::newRow("wetter than the samples") << 60.0 << false;
    }

    // A reading outside the samples still gets a value from the same line; only inRange tells that
    // it is extrapolated. At 60 the percentage is the constant term plus 60 times the slope, just
    // as it would be inside.
    void calibratedReading()
    {
        QFETCH(double, reading);
        QFETCH(bool, inRange);
        const Calibration c = someCalibration();
        const Calibrated value = calibrated(c, reading);
        QCOMPARE(value.inRange, inRange);
        QVERIFY(std::abs(value.percent -
                         (c.fit.coefficients[0] + c.fit.coefficients[1] * reading)) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(SoilTest)
#include "tst_soil.moc"
