// SPDX-License-Identifier: GPL-3.0-or-later
#include "lineoptions.h"

#include "commandline.h"
#include "files/failure.h"
#include "modbus/rtubytes.h"
#include "sensor/linesettings.h"
#include "serial/commsettings.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"
#include "usageerror.h"

namespace cli {

using master::Request;
using modbus::RequestHead;
using modbus::sealedFrame;
using modbus::StationMatch;
using serial::CommSettings;
using serial::commSettingsPath;

namespace {

// Turns the command line and the window's saved settings into what a sensor command needs:
// address, rate, station, time-out, retries and pacing. lineOptions loads the saved settings once
// and settles the address before the rate, because a saved rate counts only for the port it was
// saved with. For port and rate, an option given wins over the saved value. The resulting
// LineOptions then builds read and write requests, which differ in their default number of
// retries.
constexpr int kLongestTimeoutMs = 60000;
constexpr int kLongestPauseMs = 60000;
// A sensor switched on with its line may take a while to boot.
constexpr int kLongestWarmUpMs = 600000;
constexpr int kMostRetries = 10;
// A read can be repeated without changing the sensor; a write whose reply was lost may already
// have taken effect, so it is repeated only when --retries asks for it.
constexpr int kReadRetries = 2;
constexpr int kWriteRetries = 0;

// What the window saved, if it saved anything readable; why not in *why.
std::optional<CommSettings> savedSettings(QString *why)
{
    CommSettings settings;
    std::optional<files::Failure> unreadable;
    // On failure, unreadable is set if the settings could not be read, and stays empty if they
    // were read but lack a port or a rate.
    if (serial::loadCommSettings(settings, &unreadable))
        return settings;
    *why = unreadable ? QStringLiteral("cannot be read: ") + files::reason(*unreadable)
                      : QStringLiteral("does not hold a port and a rate");
    return std::nullopt;
}

master::LineAddress portOption(const CommandLine &commandLine,
                               const std::optional<CommSettings> &saved, const QString &unsaved)
{
    QString error;
    if (commandLine.isSet(QStringLiteral("port"))) {
        const auto address = master::lineAddress(commandLine.value(QStringLiteral("port")), &error);
        if (!address)
            refuse(QStringLiteral("--port: ") + error);
        return *address;
    }
    // Settings can load and still name no usable port, so the refusal below tells that case from
    // settings that did not load.
    const auto port = saved ? serial::portDevice(saved->port) : std::nullopt;
    if (!port)
        refuse(QStringLiteral("no port: give --port, or save one in the window (%1 %2); "
                              "hv7140k ports lists the ports present")
                   .arg(commSettingsPath(), saved ? QStringLiteral("names no port") : unsaved));
    return master::portAddress(*port);
}

// Whether the window saved this port: its rate is that port's, not another's.
bool savedPort(const master::LineAddress &address, const std::optional<CommSettings> &saved)
{
    const auto port = saved ? serial::portDevice(saved->port) : std::nullopt;
    // A TCP address never takes the saved rate; devices are compared in canonical form, not as
    // typed.
    return port && !address.isTcp() &&
           serial::canonicalDevice(port->device) == serial::canonicalDevice(address.device);
}

// With 19200 saved for one port and a different one given by --port alone, the result is the
// default rate, not 19200.
int baudOption(const CommandLine &commandLine, const master::LineAddress &address,
               const std::optional<CommSettings> &saved)
{
    if (const auto baud = commandLine.wholeNumber(QStringLiteral("baud"), LowestBaud, HighestBaud))
        return *baud;
    return saved && saved->rate > 0 && savedPort(address, saved) ? saved->rate
                                                                 : sensor::DefaultBaudRate;
}

} // namespace

Request LineOptions::read(const RequestHead &head, StationMatch match) const
{
    // value_or keeps an explicit --retries 0; only an absent option falls back to the default.
    return {sealedFrame(head), retries.value_or(kReadRetries), timeout, match};
}

Request LineOptions::write(const RequestHead &head) const
{
    return {sealedFrame(head), retries.value_or(kWriteRetries), timeout, StationMatch::Same};
}

std::uint8_t stationOption(const CommandLine &commandLine)
{
    return std::uint8_t(
        commandLine
            .wholeNumber(QStringLiteral("station"), modbus::LowestStation, modbus::HighestStation)
            .value_or(1));
}

// Keeps the first occurrence of each station: "3,1-4" gives 3, 1, 2, 4.
QList<std::uint8_t> stationListOption(const CommandLine &commandLine, const QString &name)
{
    const QString option = QStringLiteral("--") + name;
    if (!commandLine.isSet(name))
        return {1};
    QList<std::uint8_t> stations;
    for (const QString &item : commandLine.list(name)) {
        const QStringList ends = item.split(QLatin1Char('-'));
        const int first = wholeNumber(ends.first().trimmed(), option, modbus::LowestStation,
                                      modbus::HighestStation);
        // The first end is the lower limit for the second, so "4-1" is refused instead of giving
        // an empty range.
        const int last = ends.size() == 2
                             ? wholeNumber(ends[1].trimmed(), option, first, modbus::HighestStation)
                             : first;
        if (ends.size() > 2)
            refuse(QStringLiteral("%1 takes stations and ranges such as 1,2,5 or 1-4, not \"%2\"")
                       .arg(option, item));
        for (int s = first; s <= last; ++s)
            if (!stations.contains(std::uint8_t(s)))
                stations << std::uint8_t(s);
    }
    return stations;
}

// Zero can only mean "not given", since the option itself starts at 1.
std::chrono::milliseconds timeoutOption(const CommandLine &commandLine)
{
    return std::chrono::milliseconds(
        commandLine.wholeNumber(QStringLiteral("timeout"), 1, kLongestTimeoutMs).value_or(0));
}

std::optional<int> retriesOption(const CommandLine &commandLine)
{
    return commandLine.wholeNumber(QStringLiteral("retries"), 0, kMostRetries);
}

master::Pacing pacingOption(const CommandLine &commandLine)
{
    using std::chrono::milliseconds;
    return {
        milliseconds(
            commandLine.wholeNumber(QStringLiteral("pause"), 0, kLongestPauseMs).value_or(0)),
        milliseconds(
            commandLine.wholeNumber(QStringLiteral("warm-up"), 0, kLongestWarmUpMs).value_or(0))};
}

LineOptions lineOptions(const CommandLine &commandLine)
{
    QString unsaved;
    const auto saved = savedSettings(&unsaved);
    LineOptions options;
    // A command that takes a list still has the whole list checked here, though only its first
    // station is kept.
    options.station = commandLine.takes(Option::StationList)
                          ? stationListOption(commandLine).first()
                          : stationOption(commandLine);
    options.timeout = timeoutOption(commandLine);
    options.retries = retriesOption(commandLine);
    options.pacing = pacingOption(commandLine);
    // Resolved after the options above, so a bad value among them is refused before a missing port
    // is.
    options.address = portOption(commandLine, saved, unsaved);
    options.baud = baudOption(commandLine, options.address, saved);
    return options;
}

} // namespace cli
