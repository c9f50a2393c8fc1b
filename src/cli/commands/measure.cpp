// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure.h"

#include "cli/exitstatus.h"
#include "cli/rows/poller.h"
#include "cli/rows/readingrow.h"
#include "cli/rows/rowoutput.h"
#include "cli/rows/soiloption.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "files/wholefile.h"
#include "quit/quitonsignals.h"
#include "sensor/reading.h"

#include <QCoreApplication>
#include <limits>

namespace cli {

using master::Outcome;

using namespace std::chrono;

namespace {

// Reads moisture and temperature from one or several stations and writes a row for each exchange.
// measureOptions turns the command line into a MeasureOptions before the line is opened, so a
// wrong option is refused with nothing sent. runMeasure then builds one request per station and
// hands them to a Poller, whose callback formats each outcome in ReadingRows and passes it to
// RowOutput, while the event loop runs until the poller finishes or the program is told to quit.
// The poller's tally gives the summary and, unless the output failed, the exit status.
struct MeasureOptions
{
    Rounds rounds;
    RowFormat format = RowFormat::Text;
    QList<std::uint8_t> stations;
    QString output; // a file the rows are appended to; empty: standard output
    bool header = true;
    Calibrations calibrations;
};

// Checks and combines the options. A call of refuse leaves the function, so what follows may count
// on the checks above it.
MeasureOptions measureOptions(const CommandLine &commandLine)
{
    if (!commandLine.arguments().isEmpty())
        refuse(QStringLiteral("measure takes no arguments, not \"%1\"")
                   .arg(commandLine.arguments().join(QLatin1Char(' '))));
    if (commandLine.isSet(QStringLiteral("csv")) && commandLine.isSet(QStringLiteral("json")))
        refuse(QStringLiteral("--csv and --json exclude each other"));
    MeasureOptions options;
    // An interval alone asks for a series without end, which a count of 0 stands for. The count is
    // read after it so that an explicit one wins: --interval 1000 --count 5 gives 1000 ms and 5,
    // --interval 1000 gives 1000 ms and 0.
    if (const auto interval =
            commandLine.wholeNumber(QStringLiteral("interval"), 1, LongestIntervalMs)) {
        options.rounds.interval = milliseconds(*interval);
        options.rounds.count = 0;
    }
    if (const auto count =
            commandLine.wholeNumber(QStringLiteral("count"), 1, std::numeric_limits<int>::max()))
        options.rounds.count = *count;
    options.format = commandLine.isSet(QStringLiteral("csv"))    ? RowFormat::Csv
                     : commandLine.isSet(QStringLiteral("json")) ? RowFormat::Json
                                                                 : RowFormat::Text;
    options.stations = stationListOption(commandLine);
    options.output = commandLine.value(QStringLiteral("output"));
    if (commandLine.isSet(QStringLiteral("output")) && options.output.isEmpty())
        refuse(QStringLiteral("--output needs a file name"));
    // Asked before the session opens, so a target that cannot be appended to costs no reading.
    if (const auto refusal =
            options.output.isEmpty() ? std::nullopt : files::checkTarget(options.output))
        refuse(QStringLiteral("--output: %1 is not appended to: %2; leave out --output for "
                              "standard output")
                   .arg(options.output, files::reason(*refusal)));
    options.header = !commandLine.isSet(QStringLiteral("no-header"));
    // Needs the station list, so it comes after stationListOption.
    options.calibrations = soilOption(commandLine, options.stations);
    return options;
}

// clang-format off
constexpr const char *kHelp = R"(One reading of moisture and temperature, or with --interval MS one every MS milliseconds,
--count N times or until Ctrl+C; --count alone takes N readings one after another. With
several stations (--station 1,2,5 or 1-4) each round reads each station in turn.

A row per reading, written as it arrives: readable text; with --csv the columns
time,port,station,moisture_percent,temperature_celsius,status,detail (the time in ISO 8601,
local time with its offset); with --json an object per line with the same names. A reading
that fails is a row with its status and, in detail, what went wrong and why: timeout, late,
echo, collision, crc, wrong-station, wrong-function, wrong-length, oversized, bad-header
(Modbus TCP), line-lost, interrupted or the exception's name (illegal-data-address, ...). The
rounds keep to a grid of the interval from the first one: a round that overruns the interval skips the grid points it
passed. --output FILE appends the rows to FILE instead, each synced to the disk before the
next reading; the CSV header goes only into a new or empty file, and --no-header leaves it out.

--soil CAL.json applies a calibration that soil fit made to the station the file names;
--soil 1=a.json,2=b.json maps files to stations. moisture_percent stays the sensor's own
reading; after all the other columns and keys come moisture_calibrated_percent, the
calibration's value (also outside the calibrated range), and calibrated_range, true when the
reading lies within the readings the calibration was made from: empty in CSV and null in JSON
for a station without a file or a reading that failed. Text rows end in "calibrated 28.40 %".
A file that is missing or no calibration file is refused, and nothing is sent.

A series of readings ends, at its count or on Ctrl+C, with a summary on standard error:
readings sent and answered, each kind of failure, and the latency from request to reply,
minimum, median and maximum. The exit status is 0 when no reading failed; a series that was
stopped before it read anything fails.)";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp);
}

int runMeasure(const CommandLine &commandLine)
{
    const MeasureOptions options = measureOptions(commandLine);
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const LineOptions &line = session->options();
    ReadingRows rows(options.format, line.address.name, options.stations.size() > 1,
                     options.calibrations);
    // Opened before the first request, so a reading is not taken without a place for its row.
    const std::unique_ptr<RowOutput> output =
        RowOutput::open(options.output, options.header ? rows.header() : QByteArray());
    if (!output)
        return LineFailed;
    QList<master::Request> requests;
    for (const std::uint8_t station : options.stations)
        requests << line.read(
            modbus::readRegistersHead(station, sensor::MoistureRegister, sensor::ReadingRegisters));
    // The callback holds output and rows by reference: both are declared before the poller, so
    // they outlive it. It hands write's result back to the poller.
    Poller poller(
        session->master(), requests, options.rounds,
        [&](system_clock::time_point at, const master::Request &request, const Outcome &outcome) {
            return output->write(rows.row(at, request, outcome));
        });
    // Connected before start, so that an early finish is not missed.
    QObject::connect(&poller, &Poller::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    poller.start();
    quit::exec();
    // A single reading of one station has told all in its row and gets no summary; a count of 0 or
    // above 1, or several stations, does. If the single reading was interrupted before an answer,
    // a message says so instead.
    if (options.rounds.count != 1 || options.stations.size() > 1)
        tell(poller.tally().summary());
    else if (poller.tally().status() != Success && Session::interrupted())
        session->tell(QStringLiteral("stopped before the sensor answered"));
    // A row that could not be written outranks the readings: the command fails even when the
    // sensors answered.
    return output->failed() ? LineFailed : poller.tally().status();
}

} // namespace

// The extern declaration in measure.h gives this constant external linkage, which constexpr alone
// would not. The option set has to name the options that measureOptions asks for.
constexpr CommandEntry commands::measure{
    "measure",
    "measure",
    "one reading, or one every --interval",
    description,
    runMeasure,
    LineChoice | Asking |
        optionSet({Option::StationList, Option::Verbose, Option::Interval, Option::Count,
                   Option::Csv, Option::Json, Option::Output, Option::NoHeader, Option::Soil})};

} // namespace cli
