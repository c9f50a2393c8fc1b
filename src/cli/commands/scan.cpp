// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan.h"

#include "cli/exitstatus.h"
#include "cli/lineoptions.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "meaning/frametext.h"
#include "portscan.h"
#include "quit/quitonsignals.h"
#include "sensor/linesettings.h"
#include "serial/networkaddress.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"
#include "windowport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace cli {

using master::LineAddress;
using serial::DeviceInfo;

namespace {

// Built from the same table that baudsOption falls back on, so the help names the rates a scan
// without --bauds really uses.
QString rateList()
{
    QStringList rates;
    for (const int rate : sensor::BaudRates)
        rates << QString::number(rate);
    return rates.join(QStringLiteral(", "));
}

// clang-format off
constexpr const char *kHelp = R"(Finds sensors: asks station 250, which a sensor answers whatever its address, on every
serial port present (by-id names first, then ttyUSB, ttyACM and ttyS ports, then what the
window's ports/COMn links point at) at every rate the window offers:
%1. Each probe is tried 3 times (--retries), with the time-out derived from
its rate. Where station 250 gets no answer, --stations asks the stations given one by one,
once each. The ports are scanned at the same time, the rates of a port one after another; a
port's scan ends at the first rate where a sensor answers and then answers a reading too.

Prints what was found: port, rate, station and that reading, and the command that points the
window at it, a port of its own for each find. On standard error, what a rate heard without
a find (a bad CRC, a late reply, an echo of the request): news of a sensor at the wrong
settings or of a line in trouble. With --json, each find is a JSON object on a line of its
own: port, device, baud, station, moisture_percent, temperature_celsius. --ports and --bauds
narrow the scan. A Modbus TCP device server in --ports (modbus-tcp://HOST[:PORT]) is scanned
for the unit ids its serial line answers at one rate, the first of --bauds or else 9600: the
server keeps its line's rate to itself, and the rate only times the probes. While it runs, a progress line
shows on a terminal.

The exit status is 0 when a sensor was found, 3 when none was, 4 when no port is there to
scan; a scan stopped by Ctrl+C says so and exits with 3.)";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp).arg(rateList());
}

// Every serial port present, by-id names first, then what the window's links point at.
QList<LineAddress> presentPorts()
{
    // The seen set holds device paths, not names, so a device listed under its by-id name is not
    // added again through a window link. Two scans of one device would run at the same time and
    // disturb each other.
    QList<LineAddress> ports;
    QSet<QString> seen;
    for (const DeviceInfo &device : serial::presentDevices()) {
        seen.insert(serial::canonicalDevice(device.path));
        ports.append(
            {device.path, {}, 0, device.byIdName.isEmpty() ? device.path : device.byIdName});
    }
    const QMap<int, QString> links = serial::linkedPorts();
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        // A device server is scanned by its address, with --ports.
        if (it.value().isEmpty() || seen.contains(it.value()) ||
            serial::isNetworkAddress(it.value()))
            continue;
        // Two links to one device also give one entry. QMap runs in key order, so with COM3 and
        // COM7 both on the same device, it is scanned as COM3.
        seen.insert(it.value());
        ports.append(master::portAddress(it.key(), it.value()));
    }
    return ports;
}

QList<LineAddress> portsOption(const CommandLine &commandLine)
{
    if (!commandLine.isSet(QStringLiteral("ports")))
        return presentPorts();
    QList<LineAddress> ports;
    for (const QString &item : commandLine.list(QStringLiteral("ports"))) {
        QString error;
        const auto address = master::lineAddress(item, &error);
        if (!address)
            refuse(QStringLiteral("--ports: ") + error);
        // A plain TCP address is refused because the scan could not change the rate behind it.
        // Modbus TCP passes, and runScan gives it a single rate.
        if (address->isTcp() && !address->modbusTcp)
            refuse(QStringLiteral("--ports: scan sets the baud rate of each port, which a device "
                                  "server over TCP keeps to itself; ask it with hv7140k address "
                                  "query --port %1")
                       .arg(item));
        ports.append(*address);
    }
    return ports;
}

QList<int> baudsOption(const CommandLine &commandLine)
{
    if (!commandLine.isSet(QStringLiteral("bauds")))
        return {sensor::BaudRates.begin(), sensor::BaudRates.end()};
    // The order typed is kept, and it matters: runScan takes the first rate as the one for device
    // servers.
    QList<int> rates;
    for (const QString &item : commandLine.list(QStringLiteral("bauds")))
        rates.append(wholeNumber(item, QStringLiteral("--bauds"), LowestBaud, HighestBaud));
    return rates;
}

QString readingText(const PortScan::Found &found)
{
    return QStringLiteral("%1, %2").arg(meaning::moistureText(found.reading.moisturePercent),
                                        meaning::temperatureText(found.reading.temperatureCelsius));
}

// On a terminal, one line that is written over as the probes are done.
class Progress
{
public:
    // The terminal test is on standard error, where the line is written, so progress still shows
    // when standard output is piped to a file. The number of probes is an upper bound, as a port's
    // scan can end early.
    explicit Progress(int probes) : m_probes(probes), m_shown(::isatty(STDERR_FILENO)) {}
    void probed(int found)
    {
        ++m_done;
        if (m_shown)
            std::fprintf(stderr, "\rscanning: %d of at most %d probes, %d sensor(s) found", m_done,
                         m_probes, found);
    }
    void clear() const
    {
        // Returns to the start of the line and erases to its end, so that the next message does
        // not begin in the middle of the progress text.
        if (m_shown)
            std::fprintf(stderr, "\r\033[K");
    }

private:
    int m_probes;
    int m_done = 0;
    bool m_shown;
};

// A find for a script: one JSON object a line.
void printJson(const LineAddress &port, const PortScan::Found &f)
{
    // Readings are rounded to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35. A
    // device server has no device path, so its name fills both port and device. QJsonObject sorts
    // its keys, so they are printed alphabetically, not in this order.
    const QJsonObject object{
        {QStringLiteral("port"), port.name},
        {QStringLiteral("device"),
         port.isTcp() ? port.name : serial::describeDevice(port.device).path},
        {QStringLiteral("baud"), f.baud},
        {QStringLiteral("station"), int(f.station)},
        {QStringLiteral("moisture_percent"), qRound(f.reading.moisturePercent * 100) / 100.0},
        {QStringLiteral("temperature_celsius"), qRound(f.reading.temperatureCelsius * 100) / 100.0},
    };
    // The compact form has no line breaks of its own, so the added newline is what separates one
    // find from the next.
    printRaw(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

// Runs once the event loop has ended and reads the results each PortScan has kept. Finds go out as
// table rows or JSON, while skipped ports, odd replies and the closing count go through tell.
void report(const std::vector<std::unique_ptr<PortScan>> &scans, qint64 elapsedMs, int rates,
            bool json)
{
    // Starts at 4, the length of the heading "port", and grows to the longest name among all
    // scans, with or without a find. The negative width used below aligns the names to the left.
    int width = 4;
    for (const auto &scan : scans)
        width = std::max(width, int(scan->address().name.size()));
    QStringList advice;
    QSet<int> promised;
    int found = 0;
    for (const auto &scan : scans) {
        // A failure does not end the port's turn: whatever it heard or found is still reported
        // below.
        if (!scan->failure().isEmpty())
            tell(QStringLiteral("skipped: ") + scan->failure());
        for (const PortScan::Heard &heard : scan->heard())
            tell(QStringLiteral("%1 at %2 baud: %3")
                     .arg(scan->address().name)
                     .arg(heard.baud)
                     .arg(heard.what));
        if (!scan->found())
            continue;
        if (json) {
            // JSON finds are counted for the closing line but skip the table and the window
            // advice, which would break a script reading one object a line.
            ++found;
            printJson(scan->address(), *scan->found());
            continue;
        }
        // The heading is printed with the first find, so a scan that finds nothing prints no empty
        // table.
        if (found++ == 0)
            printLine(QStringLiteral("%1  %2 %3  reading")
                          .arg(QStringLiteral("port"), -width)
                          .arg(QStringLiteral("baud"), 6)
                          .arg(QStringLiteral("station"), 7));
        const PortScan::Found &f = *scan->found();
        printLine(QStringLiteral("%1  %2 %3  %4")
                      .arg(scan->address().name, -width)
                      .arg(f.baud, 6)
                      .arg(f.station, 7)
                      .arg(readingText(f)));
        // The advice is built from a device path, which a server does not have.
        if (scan->address().isTcp())
            continue;
        const DeviceInfo device = serial::describeDevice(scan->address().device);
        // The promised set is shared by all calls, so that each find is given a window port of its
        // own. The lines are held back and printed after the loop to keep the table in one piece.
        advice << windowAdvice(device.path, device.byIdName, f.baud, &promised);
    }
    for (const QString &line : std::as_const(advice))
        printLine(line);
    tell(QStringLiteral("%1 sensor(s) found on %2 port(s) at %3 rate(s) in %4 s")
             .arg(found)
             .arg(scans.size())
             .arg(rates)
             .arg(double(elapsedMs) / 1000, 0, 'f', 3));
}

// Options are checked first, then one PortScan per port runs on a single event loop until the last
// has finished or the user stops it. The report is made in either case.
int runScan(const CommandLine &commandLine)
{
    if (!commandLine.arguments().isEmpty())
        refuse(QStringLiteral("scan takes no arguments; --ports names the ports"));
    const QList<int> rates = baudsOption(commandLine);
    const std::chrono::milliseconds timeout = timeoutOption(commandLine);
    // Several probes a rate: a flaky line loses one.
    const int retries = retriesOption(commandLine).value_or(2);
    // Left empty without --stations; the scan then asks station 250 alone.
    const QList<std::uint8_t> sweep =
        commandLine.isSet(QStringLiteral("stations"))
            ? stationListOption(commandLine, QStringLiteral("stations"))
            : QList<std::uint8_t>{};
    const QList<LineAddress> ports = portsOption(commandLine);
    // This return is needed as well as helpful: with no ports there is no finished signal, and
    // nothing would end the event loop by itself.
    if (ports.isEmpty()) {
        tell(QStringLiteral("no serial port is present, and the window links none"));
        return LineFailed;
    }

    stopOnSignals();
    QElapsedTimer elapsed;
    elapsed.start();
    // A device server keeps its serial line's rate to itself: one rate times the probes.
    const QList<int> serverRate = commandLine.isSet(QStringLiteral("bauds"))
                                      ? rates.first(1)
                                      : QList<int>{sensor::DefaultBaudRate};
    // The probe count, the report and the scans all take their rates from here, so a server counts
    // as one rate everywhere.
    const auto ratesOf = [&](const LineAddress &port) { return port.isTcp() ? serverRate : rates; };
    qsizetype probes = 0;
    qsizetype mostRates = 0;
    for (const LineAddress &port : ports) {
        // The added 1 is the probe of station 250 at each rate. Three rates with four stations
        // make 3 x (4 + 1) = 15 probes for a port. Retries are not counted.
        probes += ratesOf(port).size() * (sweep.size() + 1);
        mostRates = std::max(mostRates, ratesOf(port).size());
    }
    Progress progress{int(probes)};
    std::vector<std::unique_ptr<PortScan>> scans;
    int running = int(ports.size());
    int found = 0;
    for (const LineAddress &port : ports) {
        auto scan = std::make_unique<PortScan>(port, ratesOf(port), sweep, timeout, retries,
                                               pacingOption(commandLine));
        PortScan *p = scan.get();
        // The lambdas refer to locals of this function, which is sound because the event loop runs
        // inside it. The pointer p is copied instead, since it ends with each turn of this loop.
        QObject::connect(p, &PortScan::probed, p, [&] { progress.probed(found); });
        // Each scan must emit finished exactly once, also when its port fails: a missing signal
        // would keep the loop running, a second one would end it before the other ports are done.
        QObject::connect(p, &PortScan::finished, p, [&, p] {
            found += p->found().has_value();
            if (--running == 0)
                QCoreApplication::quit();
        });
        scans.push_back(std::move(scan));
    }
    // Started only when every scan is built and connected, so that no early signal is missed and
    // running already counts all ports.
    for (const auto &scan : scans)
        scan->start();
    quit::exec();
    // Has to come before the report, whose first line would otherwise be written onto the progress
    // line.
    progress.clear();
    report(scans, elapsed.elapsed(), int(mostRates), commandLine.isSet(QStringLiteral("json")));
    // An interrupted scan returns NoReply even with finds, which the report has already printed: a
    // script can then tell a partial scan from a complete one that succeeded.
    if (Session::interrupted()) {
        tell(QStringLiteral("stopped before the scan was complete: what was not probed may hold "
                            "sensors"));
        return NoReply;
    }
    return found > 0 ? Success : NoReply;
}

} // namespace

// The four options named here are the ones this command reads by name: json, ports, bauds and
// stations. One that runScan starts to read has to be added to the set as well.
constexpr CommandEntry commands::scan{
    "scan",
    "scan",
    "find sensors on the serial ports",
    description,
    runScan,
    Asking | optionSet({Option::Json, Option::Ports, Option::Bauds, Option::Stations})};

} // namespace cli
