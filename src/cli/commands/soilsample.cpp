// SPDX-License-Identifier: GPL-3.0-or-later
#include "soilsample.h"

#include "cli/commandline.h"
#include "cli/exitstatus.h"
#include "cli/outcometext.h"
#include "cli/rows/poller.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "files/wholefile.h"
#include "modbus/rtubytes.h"
#include "sensor/reading.h"
#include "sensor/scales.h"
#include "soil/samples.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <numeric>
#include <unistd.h>

namespace cli {

using namespace std::chrono;

namespace {

// A reading is stable when the last so many lie within so many hundredths of a point.
constexpr std::size_t kStableReadings = 5;
// The limit is included: moistures from 25.10 to 25.30 % span 20 and pass, a span of 21 does not.
constexpr int kStableSpanHundredths = 20;
// The upper bound of --settle: 86400 s is 24 hours.
constexpr int kLongestSettleS = 86400;

// What the command line decides before the sensor is read. The sample in it is only half filled:
// runSoilSample adds the time, the station, the reading and the temperature.
struct SampleOptions
{
    QString samples;
    soil::Sample sample; // the reference, the masses and the note
    milliseconds interval{1000};
    seconds settle{120};
};

double decimalOption(const CommandLine &commandLine, const QString &name, const QString &unit)
{
    bool ok = false;
    const double value = commandLine.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        refuse(QStringLiteral("--%1 must be a number in %2, not \"%3\"")
                   .arg(name, unit, commandLine.value(name)));
    return value;
}

// Checks all the input before runSoilSample opens a session, so a mistake costs no waiting for the
// sensor. The reference is settled first, then the timing, and last the samples file.
SampleOptions sampleOptions(const CommandLine &commandLine)
{
    // Argument 0 is "sample" itself, so only the words after it are unwanted and quoted.
    if (commandLine.arguments().size() > 1)
        refuse(QStringLiteral("soil sample takes no arguments, not \"%1\"")
                   .arg(commandLine.arguments().sliced(1).join(QLatin1Char(' '))));
    SampleOptions options;
    options.samples = commandLine.value(QStringLiteral("samples"));
    if (options.samples.isEmpty())
        refuse(QStringLiteral("soil sample needs --samples FILE, the samples file to append to"));
    const bool given = commandLine.isSet(QStringLiteral("reference"));
    const QStringList masses{QStringLiteral("wet-g"), QStringLiteral("dry-g"),
                             QStringLiteral("volume-cm3")};
    const auto massesGiven = std::count_if(masses.begin(), masses.end(),
                                           [&](const QString &m) { return commandLine.isSet(m); });
    // Equal means wrong in two ways: both true is a reference with masses beside it, both false is
    // neither. A single mass without --reference passes here and is caught by the count below.
    if (given == (massesGiven > 0))
        refuse(QStringLiteral("soil sample takes the reference either as --reference VWC or as "
                              "--wet-g G --dry-g G --volume-cm3 V, %1")
                   .arg(given ? QStringLiteral("not both") : QStringLiteral("one of them")));
    soil::Sample &sample = options.sample;
    if (given) {
        sample.reference =
            decimalOption(commandLine, QStringLiteral("reference"), QStringLiteral("percent"));
    } else {
        if (massesGiven < masses.size())
            refuse(QStringLiteral("a reference from masses needs --wet-g, --dry-g and "
                                  "--volume-cm3 all three"));
        sample.wetG = decimalOption(commandLine, masses[0], QStringLiteral("grams"));
        sample.dryG = decimalOption(commandLine, masses[1], QStringLiteral("grams"));
        sample.volumeCm3 = decimalOption(commandLine, masses[2], QStringLiteral("cm3"));
        if (*sample.dryG <= 0)
            refuse(QStringLiteral("--dry-g is %1 g: a dried core weighs more than nothing")
                       .arg(*sample.dryG));
        // Equal masses are allowed and stand for a core that lost no water, a reference of 0 %.
        if (*sample.dryG > *sample.wetG)
            refuse(QStringLiteral("--dry-g %1 g is more than --wet-g %2 g: the core loses water "
                                  "as it dries, so its dry mass is the smaller")
                       .arg(*sample.dryG)
                       .arg(*sample.wetG));
        // Tested before the conversion, which divides by the volume.
        if (*sample.volumeCm3 <= 0)
            refuse(QStringLiteral("--volume-cm3 is %1: the core's volume must be more than 0")
                       .arg(*sample.volumeCm3));
        // By the formula in the help, a core of 100 cm3 weighing 165 g wet and 135 g dry gives
        // (165 - 135) / 100 x 100 = 30 %.
        sample.reference = soil::referenceFromMasses(*sample.wetG, *sample.dryG, *sample.volumeCm3);
    }
    // Holds for both forms. Masses that are plausible one by one can still fail together: 250 g
    // wet, 130 g dry and 100 cm3 give 120 %. Only then does the message add the hint about masses
    // and volume.
    if (sample.reference < 0 || sample.reference > 100)
        refuse(QStringLiteral("the reference is %1 %: a volumetric water content is from 0 to "
                              "100 %%2")
                   .arg(sample.reference, 0, 'f', 2)
                   .arg(given ? QString()
                              : QStringLiteral("; check the masses and the core's volume")));
    sample.note = commandLine.value(QStringLiteral("note"));
    // The default of SampleOptions stands when no number comes back, and the same goes for
    // --settle.
    if (const auto interval =
            commandLine.wholeNumber(QStringLiteral("interval"), 1, LongestIntervalMs))
        options.interval = milliseconds(*interval);
    if (const auto settle = commandLine.wholeNumber(QStringLiteral("settle"), 1, kLongestSettleS))
        options.settle = seconds(*settle);
    if (const auto refusal = files::checkTarget(options.samples))
        refuse(QStringLiteral("--samples: %1 is not appended to: %2")
                   .arg(options.samples, files::reason(*refusal)));
    // Rows go only into a samples file, never after the lines of another.
    if (QFileInfo(options.samples).size() > 0) {
        // The size is 0 for a missing file as well as for an empty one, so neither is parsed and
        // both count as new. A file with content must read as samples before a row may follow it.
        QString why;
        if (!soil::readSamples(options.samples, &why))
            refuse(why + QStringLiteral("; give --samples a new file or one soil sample wrote"));
    }
    return options;
}

// On a terminal, one line written over as the readings come.
class Progress
{
public:
    // Decided once, for stderr: when it is redirected to a file or a pipe, no control sequences
    // are written there.
    Progress() : m_shown(::isatty(STDERR_FILENO)) {}
    ~Progress() { clear(); }
    // Not copyable, since the destructor of a copy would erase the line that the first object
    // still shows.
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // Returns to the start of the line, erases to its end and writes without a newline, so the
    // next call writes over the same line.
    void show(const QString &line)
    {
        if (m_shown)
            std::fprintf(stderr, "\r\033[K%s", qPrintable(line));
        m_written = m_shown;
    }
    // Call it before other text goes to the terminal, or that text would land behind the progress
    // line. With nothing written it does nothing, so repeated calls and the destructor do no harm.
    void clear()
    {
        if (m_written)
            std::fprintf(stderr, "\r\033[K");
        m_written = false;
    }

private:
    bool m_shown;
    bool m_written = false;
};

// Whole hundredths keep the comparison with the allowed span exact, without the rounding of
// decimal fractions.
struct Reading
{
    int moisture = 0;    // hundredths of a percent
    int temperature = 0; // hundredths of a degree
};

// The mean of one field, in percent or degrees. Moistures 2510, 2512, 2514, 2516 and 2518 sum to
// 12570, and 12570 / 100 / 5 = 25.14. The list must not be empty, or the division is 0 by 0.
double meanOf(const std::deque<Reading> &readings, int Reading::*field)
{
    const int sum = std::accumulate(readings.begin(), readings.end(), 0,
                                    [&](int s, const Reading &r) { return s + r.*field; });
    return sum / 100.0 / double(readings.size());
}

// The largest moisture minus the smallest, in hundredths; the temperature has no part in it. The
// list must hold a reading, because the iterators found are dereferenced.
int spanOf(const std::deque<Reading> &readings)
{
    const auto [lowest, highest] = std::minmax_element(
        readings.begin(), readings.end(),
        [](const Reading &a, const Reading &b) { return a.moisture < b.moisture; });
    return highest->moisture - lowest->moisture;
}

// Waits in an event loop, so Qt events are still handled meanwhile. It returns at once when the
// time has passed, when less than a whole millisecond is left, or when the command is already
// interrupted.
void waitUntil(steady_clock::time_point at)
{
    const auto left = duration_cast<milliseconds>(at - steady_clock::now());
    if (left <= 0ms || Session::interrupted())
        return;
    QEventLoop loop;
    QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Polls the station until the last five readings agree and appends one row; every other way out of
// the loop returns before appendSample and leaves the samples file as it was.
int runSoilSample(const CommandLine &commandLine)
{
    const SampleOptions options = sampleOptions(commandLine);
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const LineOptions &line = session->options();
    // One request reads moisture and temperature together, so the two values of a Reading belong
    // to the same moment. It is built once and sent again each round.
    const master::Request request = line.read(modbus::readRegistersHead(
        line.station, sensor::MoistureRegister, sensor::ReadingRegisters));
    const auto start = steady_clock::now();
    const auto deadline = start + options.settle;
    std::deque<Reading> last;
    Progress progress;
    for (qint64 round = 0;; ++round) {
        const master::Outcome outcome = session->exchange(request);
        // Looked at before the outcome, so an interrupted exchange is told as a stop and not as a
        // failure of the sensor.
        if (Session::interrupted()) {
            progress.clear();
            session->tell(QStringLiteral("stopped before the reading was stable: nothing is "
                                         "appended to %1")
                              .arg(options.samples));
            return NoReply;
        }
        if (outcome.answered()) {
            // Register 0 of the reply is the moisture, register 1 the temperature, which goes
            // through signedHundredths because it can be below zero.
            last.push_back({modbus::replyRegister(outcome.bytes, 0),
                            sensor::signedHundredths(modbus::replyRegister(outcome.bytes, 1))});
            // Keeps a sliding window: the sixth reading pushes out the first, so early unsettled
            // readings do not count against later stable ones.
            if (last.size() > kStableReadings)
                last.pop_front();
        } else {
            // The readings either side of a failed one are not known to be consecutive.
            last.clear();
            progress.clear();
            session->tell(failureText(request, outcome));
            // A failure of the line ends the command. After other failures the polling goes on,
            // but five new readings are needed.
            if (exitStatusOf(outcome) == LineFailed)
                return LineFailed;
        }
        // Comes before the deadline test, so a reading that completes the five in the last round
        // still counts.
        if (last.size() == kStableReadings && spanOf(last) <= kStableSpanHundredths)
            break;
        const auto waited = duration_cast<seconds>(steady_clock::now() - start);
        if (!last.empty())
            progress.show(QStringLiteral("waiting for a stable reading: %1 %, the last %2 within "
                                         "%3 points, %4 of %5 s")
                              .arg(last.back().moisture / 100.0, 0, 'f', 2)
                              .arg(last.size())
                              .arg(spanOf(last) / 100.0, 0, 'f', 2)
                              .arg(waited.count())
                              .arg(options.settle.count()));
        // Counted from the start and not from the end of the exchange, so the time an exchange
        // takes does not add up: at 1000 ms the rounds are due at 0, 1, 2 s and so on. After a
        // slow exchange the next time may have passed, and waitUntil returns at once.
        const auto next = start + options.interval * (round + 1);
        // Gives up as soon as the next round would be due after the deadline instead of waiting
        // idly for it. The fifth reading is due after four intervals, so --settle must cover at
        // least those: with --interval 60000 it takes 240 s.
        if (next > deadline) {
            progress.clear();
            session->tell(QStringLiteral("no stable reading in %1 s (the last %2 readings must lie "
                                         "within 0.20 points): nothing is appended to %3; let "
                                         "the water spread through the soil, or give a longer "
                                         "--settle")
                              .arg(options.settle.count())
                              .arg(kStableReadings)
                              .arg(options.samples));
            return NoReply;
        }
        waitUntil(next);
    }
    progress.clear();
    // A copy, as the options are const; it already holds the reference, the masses and the note.
    soil::Sample sample = options.sample;
    // The time at which the reading was found stable, not the start of the command.
    sample.time = soil::timeText(QDateTime::currentDateTime());
    sample.station = line.station;
    sample.reading = meanOf(last, &Reading::moisture);
    sample.temperature = meanOf(last, &Reading::temperature);
    // A value is the reason why the row was not appended; empty means success.
    if (const std::optional<QString> failed = soil::appendSample(options.samples, sample)) {
        tell(*failed);
        return LineFailed;
    }
    printLine(QStringLiteral("%1: station %2 reads %3 % (%4 readings within %5 points), "
                             "reference %6 %, %7 \u00B0C")
                  .arg(options.samples)
                  .arg(sample.station)
                  .arg(sample.reading, 0, 'f', 2)
                  .arg(kStableReadings)
                  .arg(spanOf(last) / 100.0, 0, 'f', 2)
                  .arg(sample.reference, 0, 'f', 2)
                  .arg(*sample.temperature, 0, 'f', 2));
    return Success;
}

} // namespace cli
