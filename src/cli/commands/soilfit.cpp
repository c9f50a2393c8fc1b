// SPDX-License-Identifier: GPL-3.0-or-later
#include "soilfit.h"

#include "cli/commandline.h"
#include "cli/exitstatus.h"
#include "cli/lineoptions.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "files/wholefile.h"
#include "soil/calibration.h"
#include "soil/samples.h"
#include "soilplot.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace cli {

namespace {

// Turns a samples file into a calibration: the options are checked, the samples of one station are
// chosen, a curve is fitted through them, the result is printed, and then the calibration file
// and, if asked, the plot are written. FitOptions carries the choices through these steps. Its
// station may start empty, and stationSamples fills it before anything reads it. Wrong input ends
// in refuse before a file is written, while a failed write is told and returned as LineFailed.
struct FitOptions
{
    QString samples;
    soil::Model model = soil::Model::Linear;
    // Empty means that --station was not given, which stationSamples must be able to tell from a
    // chosen number.
    std::optional<int> station;
    QString out;
    // Empty means that no plot is wanted.
    QString plot;
};

// Refuses a path that files::checkTarget objects to and names the option it came from, since --out
// and --plot share this check. It runs while the options are read, so a bad path is told before
// any fitting.
void checkTarget(const QString &option, const QString &path)
{
    if (const auto refusal = files::checkTarget(path))
        refuse(QStringLiteral("--%1: %2 is not written: %3")
                   .arg(option, path, files::reason(*refusal)));
}

// Reads and checks the options of soil fit without opening the samples file. Each refusal ends the
// command, which is why the code after a test uses the value without testing it again.
FitOptions fitOptions(const CommandLine &commandLine)
{
    // The options of the line are for soil sample, which reads the sensor.
    for (const char *option :
         {"port", "baud", "timeout", "retries", "verbose", "interval", "samples", "reference",
          "wet-g", "dry-g", "volume-cm3", "settle", "note"})
        if (commandLine.isSet(QLatin1String(option)))
            refuse(QStringLiteral("soil fit reads no sensor and takes no --%1: it is an option "
                                  "of soil sample")
                       .arg(QLatin1String(option)));
    // words[0] is "fit" itself, so exactly two words means one samples file. An unquoted file name
    // with a space in it gives three words and is refused.
    const QStringList words = commandLine.arguments();
    if (words.size() != 2)
        refuse(QStringLiteral("soil fit takes one samples file, as in soil fit loam.csv --out "
                              "loam.json"));
    FitOptions options;
    options.samples = words[1];
    // Without --model the linear default of FitOptions stands.
    if (commandLine.isSet(QStringLiteral("model"))) {
        const auto model = soil::modelNamed(commandLine.value(QStringLiteral("model")));
        if (!model)
            refuse(QStringLiteral("--model is linear or quadratic, not \"%1\"")
                       .arg(commandLine.value(QStringLiteral("model"))));
        options.model = *model;
    }
    // stationOption is called only when the option is set, so that a missing --station stays empty
    // instead of turning into some number.
    if (commandLine.isSet(QStringLiteral("station")))
        options.station = stationOption(commandLine);
    options.out = commandLine.value(QStringLiteral("out"));
    // A missing --out and an empty one are refused alike: the calibration file is the purpose of
    // the command and has no default name.
    if (options.out.isEmpty())
        refuse(QStringLiteral("soil fit needs --out CAL.json, the calibration file to write"));
    checkTarget(QStringLiteral("out"), options.out);
    options.plot = commandLine.value(QStringLiteral("plot"));
    // An empty plot name later means "no plot", so an explicit --plot with an empty value has to
    // be refused here or it would be ignored silently.
    if (commandLine.isSet(QStringLiteral("plot")) && options.plot.isEmpty())
        refuse(QStringLiteral("--plot needs a file name, such as loam.png"));
    if (!options.plot.isEmpty())
        checkTarget(QStringLiteral("plot"), options.plot);
    return options;
}

// The samples of the station the calibration is for: the one in the file, or the one asked.
QList<soil::Sample> stationSamples(const QList<soil::Sample> &all, std::optional<int> *station,
                                   const QString &path)
{
    // The distinct stations of the file. With samples of stations 3, 1, 3 the list becomes 3, 1
    // and, once sorted, is told as "1, 3".
    QList<int> stations;
    for (const soil::Sample &s : all)
        if (!stations.contains(s.station))
            stations << s.station;
    std::sort(stations.begin(), stations.end());
    // Only a missing --station is settled here. A given station is taken as it is, even when the
    // file has no sample of it; the list returned is then empty.
    if (!*station) {
        if (stations.size() > 1) {
            QStringList names;
            for (const int s : stations)
                names << QString::number(s);
            refuse(QStringLiteral("%1 holds samples of stations %2: --station tells which one "
                                  "to calibrate")
                       .arg(path, names.join(QStringLiteral(", "))));
        }
        *station = stations.value(0, 1);
    }
    // The samples keep their order in the file, and the table printed by printFit numbers them in
    // that order.
    QList<soil::Sample> chosen;
    for (const soil::Sample &s : all)
        if (s.station == **station)
            chosen << s;
    return chosen;
}

// Fixed notation with two decimals unless told otherwise, so the numbers in a column keep their
// decimal points in line.
QString numberText(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

// Prints the table of samples, then the coefficients, the quality of the fit and its range. The
// samples must be the ones the fit was made from, or the residuals would not belong to the R2 and
// RMSE told below them.
void printFit(const QList<soil::Sample> &samples, const soil::Calibration &c)
{
    printLine(QStringLiteral("%1 fit of station %2, %3 samples of %4:")
                  .arg(soil::modelName(c.fit.model))
                  .arg(c.station)
                  .arg(c.fit.n)
                  .arg(c.samples));
    printLine(QStringLiteral("   #  time                           reading %  reference %   "
                             "fitted %  residual"));
    for (qsizetype i = 0; i < samples.size(); ++i) {
        // The residual is reference minus fitted: a reference of 30.00 against a fitted 29.40
        // shows 0.60, so a positive one means the curve lies below the sample.
        const double fitted = soil::valueAt(c.fit, samples[i].reading);
        printLine(QStringLiteral("%1  %2  %3  %4  %5  %6")
                      .arg(i + 1, 4)
                      .arg(samples[i].time, -29)
                      .arg(numberText(samples[i].reading), 9)
                      .arg(numberText(samples[i].reference), 11)
                      .arg(numberText(fitted), 9)
                      .arg(numberText(samples[i].reference - fitted), 9));
    }
    QStringList terms;
    QStringList formula;
    // The index is the power of the reading, lowest first, so a quadratic fit prints "a0 + a1 x
    // reading + a2 x reading^2". In the last case both %1 marks are replaced by the same k.
    for (std::size_t k = 0; k < c.fit.coefficients.size(); ++k) {
        // Ten significant digits rather than fixed decimals: a small coefficient such as 0.00123
        // would show as 0.00 with two decimals.
        terms << QStringLiteral("a%1 = %2").arg(k).arg(c.fit.coefficients[k], 0, 'g', 10);
        formula << (k == 0   ? QStringLiteral("a0")
                    : k == 1 ? QStringLiteral("a1 x reading")
                             : QStringLiteral("a%1 x reading^%1").arg(k));
    }
    printLine(QStringLiteral("coefficients: %1  (calibrated = %2)")
                  .arg(terms.join(QStringLiteral(", ")), formula.join(QStringLiteral(" + "))));
    printLine(QStringLiteral("R2 %1, RMSE %2 points")
                  .arg(numberText(c.fit.r2, 4), numberText(c.fit.rmse, 3)));
    printLine(QStringLiteral("calibrated range: readings from %1 to %2 %")
                  .arg(numberText(c.fit.readingMin), numberText(c.fit.readingMax)));
}

} // namespace

int runSoilFit(const CommandLine &commandLine)
{
    // Not const, because stationSamples writes the station it settles on back into the options.
    FitOptions options = fitOptions(commandLine);
    QString why;
    const std::optional<QList<soil::Sample>> all = soil::readSamples(options.samples, &why);
    if (!all)
        refuse(why);
    // Must come before the fit and the calibration: both read *options.station, which holds a
    // value for certain only after this call.
    const QList<soil::Sample> samples = stationSamples(*all, &options.station, options.samples);
    // The reading is the x of the fit and the reference its y, so the curve turns a sensor reading
    // into a water content.
    QList<soil::Point> points;
    for (const soil::Sample &s : samples)
        points << soil::Point{s.reading, s.reference};
    const std::optional<soil::Fit> fit = soil::fitPoints(points, options.model, &why);
    if (!fit)
        refuse(QStringLiteral("%1, station %2: %3; no calibration is written")
                   .arg(options.samples)
                   .arg(*options.station)
                   .arg(why));
    const soil::Calibration calibration{*fit, *options.station,
                                        soil::timeText(QDateTime::currentDateTime()),
                                        QFileInfo(options.samples).fileName()};
    // Printed before the file is written, so the figures are on the screen even when the writing
    // fails.
    printFit(samples, calibration);
    for (const QString &warning : soil::warnings(*fit, points))
        tell(QStringLiteral("warning: ") + warning);
    // An empty answer is success; a value is the reason for the failure. The same holds for
    // drawSoilPlot below.
    if (const std::optional<QString> failed = soil::writeCalibration(options.out, calibration)) {
        tell(*failed);
        return LineFailed;
    }
    printLine(QStringLiteral("calibration written to %1").arg(options.out));
    if (options.plot.isEmpty())
        return Success;
    // The calibration file is already written at this point and stays when the plot fails. The
    // exit status still tells of the failure.
    if (const std::optional<QString> failed = drawSoilPlot(options.plot, points, calibration)) {
        tell(*failed);
        return LineFailed;
    }
    printLine(QStringLiteral("plot written to %1").arg(options.plot));
    return Success;
}

} // namespace cli
