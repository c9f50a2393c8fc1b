#include "measure.h"

#include "commandline.h"
#include "exitstatus.h"
#include "sensor/reading.h"
#include "session.h"
#include "textout.h"
#include "usageerror.h"

#include <QCoreApplication>
#include <limits>

namespace cli {

using master::Outcome;

using namespace std::chrono;

namespace {
constexpr int kLongestIntervalMs = 86400000;
} // namespace

MeasureOptions measureOptions(const CommandLine &commandLine)
{
    if (!commandLine.arguments().isEmpty())
        refuse(QStringLiteral("measure takes no arguments, not \"%1\"")
                   .arg(commandLine.arguments().join(QLatin1Char(' '))));
    if (commandLine.isSet(QStringLiteral("csv")) && commandLine.isSet(QStringLiteral("json")))
        refuse(QStringLiteral("--csv and --json exclude each other"));
    MeasureOptions options;
    if (const auto interval =
            commandLine.wholeNumber(QStringLiteral("interval"), 1, kLongestIntervalMs)) {
        options.interval = milliseconds(*interval);
        options.count = 0;
    }
    if (const auto count =
            commandLine.wholeNumber(QStringLiteral("count"), 1, std::numeric_limits<int>::max()))
        options.count = *count;
    options.format = commandLine.isSet(QStringLiteral("csv"))    ? RowFormat::Csv
                     : commandLine.isSet(QStringLiteral("json")) ? RowFormat::Json
                                                                 : RowFormat::Text;
    return options;
}

Poller::Poller(master::Master &master, const master::Request &request,
               const MeasureOptions &options, QObject *parent)
    : QObject(parent), m_master(master), m_request(request), m_options(options),
      m_rows(options.format)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Poller::take);
}

void Poller::start()
{
    printRaw(m_rows.header());
    m_start = steady_clock::now();
    take();
}

void Poller::take()
{
    m_tally.sent();
    m_master.transact(m_request, [this](const Outcome &outcome) { ended(outcome); });
}

void Poller::ended(const Outcome &outcome)
{
    m_tally.ended(outcome);
    printRaw(m_rows.row(system_clock::now(), m_request, outcome));
    if (!outcome.lineLost.isEmpty() || m_tally.sentCount() == m_options.count)
        emit finished();
    else if (!m_options.interval)
        take();
    else
        waitForNextGridPoint();
}

void Poller::waitForNextGridPoint()
{
    const steady_clock::time_point now = steady_clock::now();
    const qint64 passed = (now - m_start) / *m_options.interval;
    const qint64 next = std::max(m_gridPoint + 1, passed + 1);
    m_tally.skipped(next - m_gridPoint - 1);
    m_gridPoint = next;
    m_timer.start(ceil<milliseconds>(m_start + next * *m_options.interval - now));
}

int runMeasure(const CommandLine &commandLine)
{
    const MeasureOptions options = measureOptions(commandLine);
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const LineOptions &line = session->options();
    Poller poller(session->master(),
                  line.read(modbus::readRegistersHead(line.station, sensor::MoistureRegister,
                                                      sensor::ReadingRegisters)),
                  options);
    QObject::connect(&poller, &Poller::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    poller.start();
    QCoreApplication::exec();
    if (options.count != 1)
        tell(poller.tally().summary());
    else if (poller.tally().status() != Success && Session::interrupted())
        session->tell(QStringLiteral("stopped before the sensor answered"));
    return poller.tally().status();
}

} // namespace cli
