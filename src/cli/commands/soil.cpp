// SPDX-License-Identifier: GPL-3.0-or-later
#include "soil.h"

#include "cli/usageerror.h"
#include "soilfit.h"
#include "soilsample.h"

namespace cli {

namespace {

// clang-format off
constexpr const char *kHelp = R"(The sensor's moisture calibrated in its own soil. Its factory curve is made for a generic
mineral soil; in a sand, a clay, an organic or a saline soil the reading can be off by
several points, and sensors differ. The sensor's moisture scale and offset are left as they
are: the calibration lives in a file that measure --soil and publish --soil apply to the
readings, the raw reading kept beside the calibrated one.

Pack the soil at its field density in a container with the probe in it and bring it to
several water contents from dry to wet, 5 or more. At each:

  soil sample --samples FILE (--reference VWC | --wet-g G --dry-g G --volume-cm3 V)
  reads the station every --interval MS (default 1000) until its last 5 readings lie within
  0.2 points, and appends their mean beside the reference to FILE, a CSV with the header
  time,station,reading_percent,temperature_c,reference_percent,wet_g,dry_g,volume_cm3,note
  created when it is new. The reference is the volumetric water content in percent, given,
  or from a core of known volume weighed wet and again after drying at 105 C:
  (wet - dry) / 1 g/cm3 / volume x 100. --note TEXT is kept with the sample. While it waits,
  a progress line shows on a terminal; with no stable reading in --settle S seconds (default
  120) nothing is appended, and the exit status is 3. Impossible inputs (dry above wet, a
  volume of 0 or less, a reference outside 0 to 100 %, neither or both forms) are refused
  with exit status 2 before anything is read.

  soil fit FILE --out CAL.json [--model linear|quadratic] [--station N] [--plot FILE.png]
  fits the reference over the reading by least squares (default linear) and prints each
  sample with its residual (reference - fitted), the coefficients, R2, the RMSE
  (sqrt(sum of residual^2 / n)) and the calibrated range, the readings' minimum to maximum.
  Refused with exit status 2, no file written: fewer than 3 samples (4 for quadratic), fewer
  distinct readings than the model has coefficients, a file of several stations without
  --station. Written with a warning: readings that span less than 10 points, a sample more
  than 3 RMSE off the curve. CAL.json holds model, coefficients (lowest order first), r2,
  rmse, n, reading_min, reading_max, station, made and samples. --plot draws the samples, the
  fitted curve and the 1:1 line into a PNG.)";
// clang-format on

QString description()
{
    // The text is built when it is asked for: the entry below holds a pointer to this function,
    // not a QString, which lets the entry itself stay a constant.
    return QString::fromUtf8(kHelp);
}

// Dispatches on the first word after soil and hands the whole command line on, so the step's name
// is still argument 0 in runSoilSample and runSoilFit, and their own words start at index 1. The
// two branches at the end have no return value, so they rely on refuse not coming back.
int runSoil(const CommandLine &commandLine)
{
    // value(0) gives an empty string when there is no argument, where indexing an empty list would
    // be out of range. A bare "soil" therefore reaches the isEmpty test below.
    const QString step = commandLine.arguments().value(0);
    if (step == QLatin1String("sample"))
        return runSoilSample(commandLine);
    if (step == QLatin1String("fit"))
        return runSoilFit(commandLine);
    if (step.isEmpty())
        refuse(QStringLiteral("soil takes sample or fit (hv7140k soil --help tells more)"));
    // All the words are quoted back, not just the first: "soil fti loam.csv" is told as "fti
    // loam.csv".
    refuse(QStringLiteral("soil takes sample or fit, not \"%1\" (hv7140k soil --help tells more)")
               .arg(commandLine.arguments().join(QLatin1Char(' '))));
}

} // namespace

// The fields are filled by position, so their order must follow CommandEntry. The extern
// declaration in soil.h gives this constant external linkage; constexpr alone would keep it
// private to its own source file. The one option set serves both steps, so an option accepted here
// may still belong to the other step: fitOptions refuses the sampling ones by name.
constexpr CommandEntry commands::soil{
    "soil",
    "soil sample|fit ...",
    "moisture calibrated in the sensor's own soil",
    description,
    runSoil,
    Talking | optionSet({Option::Interval, Option::Samples, Option::Reference, Option::WetG,
                         Option::DryG, Option::VolumeCm3, Option::Settle, Option::Note,
                         Option::Model, Option::Out, Option::Plot})};

} // namespace cli
