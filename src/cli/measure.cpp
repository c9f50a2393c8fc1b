// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure.h"

#include "commandline.h"
#include "exitstatus.h"
#include "files/wholefile.h"
#include "quit/quitonsignals.h"
#include "rowoutput.h"
#include "sensor/reading.h"
#include "session.h"
#include "textout.h"
#include "usageerror.h"

#include <QCoreApplication>
#include <limits>

namespace cli {

using master::Outcome;

using namespace std::chrono;

// Reads one or more sensors, once or repeatedly, and writes a row for each outcome. measureOptions
// checks the options before runMeasure opens the line and the output; the Poller then sends one
// request at a time, and each end leads to the next request, a timed wait or finished. A round is
// one pass over all stations, and both the count and the interval apply to rounds, not to single
// requests. finished quits the event loop, after which the tally and the output decide the exit
// status.
MeasureOptions measureOptions(const CommandLine &commandLine)
{
    if (!commandLine.arguments().isEmpty())
        refuse(QStringLiteral("measure takes no arguments, not \"%1\"")
                   .arg(commandLine.arguments().join(QLatin1Char(' '))));
    if (commandLine.isSet(QStringLiteral("csv")) && commandLine.isSet(QStringLiteral("json")))
        refuse(QStringLiteral("--csv and --json exclude each other"));
    MeasureOptions options;
    // An interval alone runs until stopped, as count becomes 0; a --count read afterwards
    // overrides that. The option starts at 1, so 0 cannot be typed.
    if (const auto interval =
            commandLine.wholeNumber(QStringLiteral("interval"), 1, LongestIntervalMs)) {
        options.interval = milliseconds(*interval);
        options.count = 0;
    }
    if (const auto count =
            commandLine.wholeNumber(QStringLiteral("count"), 1, std::numeric_limits<int>::max()))
        options.count = *count;
    options.format = commandLine.isSet(QStringLiteral("csv"))    ? RowFormat::Csv
                     : commandLine.isSet(QStringLiteral("json")) ? RowFormat::Json
                                                                 : RowFormat::Text;
    options.stations = stationListOption(commandLine);
    options.output = commandLine.value(QStringLiteral("output"));
    // An empty name stands for standard output below, so an option given with an empty value has
    // to be refused here.
    if (commandLine.isSet(QStringLiteral("output")) && options.output.isEmpty())
        refuse(QStringLiteral("--output needs a file name"));
    if (const auto refusal =
            options.output.isEmpty() ? std::nullopt : files::checkTarget(options.output))
        refuse(QStringLiteral("--output: %1 is not appended to: %2; leave out --output for "
                              "standard output")
                   .arg(options.output, files::reason(*refusal)));
    options.header = !commandLine.isSet(QStringLiteral("no-header"));
    return options;
}

Poller::Poller(master::Master &master, QList<master::Request> requests,
               const MeasureOptions &options, ReadingSink sink, QObject *parent)
    : QObject(parent), m_master(master), m_requests(std::move(requests)), m_options(options),
      m_sink(std::move(sink))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Poller::take);
}

void Poller::start()
{
    // Origin of the grid: later rounds are timed from this instant, not from the end of the round
    // before.
    m_start = steady_clock::now();
    take();
}

void Poller::stop()
{
    m_timer.stop();
    m_master.cancel();
}

void Poller::take()
{
    m_tally.sent();
    m_master.transact(m_requests[m_next], [this](const Outcome &outcome) { ended(outcome); });
}

void Poller::ended(const Outcome &outcome)
{
    m_tally.ended(outcome);
    // Must run before m_next moves on, as the row needs the request that this outcome belongs to.
    const bool written = m_sink(system_clock::now(), m_requests[m_next], outcome);
    if (!outcome.lineLost.isEmpty() || !written)
        return emit finished();
    if (++m_next < m_requests.size())
        return take();
    m_next = 0;
    // Incremented before the comparison, so a count of 0 is not met by the first round and polling
    // goes on.
    if (++m_rounds == m_options.count)
        emit finished();
    else if (!m_options.interval)
        take();
    else
        waitForNextGridPoint();
}

// Needs an interval. At 1000 ms, a first round that ends 2300 ms after the start has passed 2
// intervals: the next point is 3, points 1 and 2 are tallied as skipped, and the timer runs 700
// ms.
void Poller::waitForNextGridPoint()
{
    const steady_clock::time_point now = steady_clock::now();
    const qint64 passed = (now - m_start) / *m_options.interval;
    // The first term keeps the grid moving forward: if the clock still reads just before the
    // current point, passed + 1 alone would choose that point again.
    const qint64 next = std::max(m_gridPoint + 1, passed + 1);
    m_tally.skipped(next - m_gridPoint - 1);
    m_gridPoint = next;
    // Rounded up to whole milliseconds, so that the wait does not end short of the grid point.
    m_timer.start(ceil<milliseconds>(m_start + next * *m_options.interval - now));
}

int runMeasure(const CommandLine &commandLine)
{
    const MeasureOptions options = measureOptions(commandLine);
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const LineOptions &line = session->options();
    ReadingRows rows(options.format, line.address.name, options.stations.size() > 1);
    const std::unique_ptr<RowOutput> output =
        RowOutput::open(options.output, options.header ? rows.header() : QByteArray());
    if (!output)
        return LineFailed;
    QList<master::Request> requests;
    for (const std::uint8_t station : options.stations)
        requests << line.read(
            modbus::readRegistersHead(station, sensor::MoistureRegister, sensor::ReadingRegisters));
    // The sink holds references to rows and output, which are declared earlier and so outlive the
    // poller.
    Poller poller(
        session->master(), requests, options,
        [&](system_clock::time_point at, const master::Request &request, const Outcome &outcome) {
            return output->write(rows.row(at, request, outcome));
        });
    QObject::connect(&poller, &Poller::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    poller.start();
    quit::exec();
    // A single reading gets no summary, since its one row already tells the outcome; only an
    // interruption before success is explained.
    if (options.count != 1 || options.stations.size() > 1)
        tell(poller.tally().summary());
    else if (poller.tally().status() != Success && Session::interrupted())
        session->tell(QStringLiteral("stopped before the sensor answered"));
    // A failed output outranks the readings: the status is LineFailed even when the sensor
    // answered.
    return output->failed() ? LineFailed : poller.tally().status();
}

} // namespace cli
