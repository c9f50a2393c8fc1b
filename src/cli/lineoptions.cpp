#include "lineoptions.h"

#include "commandline.h"
#include "operator/commsettings.h"
#include "sensor/linesettings.h"
#include "serial/portnames.h"
#include "usageerror.h"

#include <QFile>

namespace {

constexpr int kHighestStation = 247;
constexpr int kLongestTimeoutMs = 60000;
constexpr int kMostRetries = 10;
constexpr int kReadRetries = 2;
constexpr int kWriteRetries = 0;
constexpr int kLowestBaud = 50;
constexpr int kHighestBaud = 4000000;

// What the window saved, if it saved anything readable.
std::optional<CommSettings> savedSettings()
{
    QFile file(commSettingsPath());
    CommSettings settings;
    if (!file.open(QIODevice::ReadOnly) || !readCommSettings(file, settings))
        return std::nullopt;
    return settings;
}

LineAddress portOption(const CommandLine &commandLine)
{
    QString error;
    if (commandLine.isSet(QStringLiteral("port"))) {
        const auto address = lineAddress(commandLine.value(QStringLiteral("port")), &error);
        if (!address)
            refuse(QStringLiteral("--port: ") + error);
        return *address;
    }
    const auto saved = savedSettings();
    const auto device = saved ? devicePathForPort(saved->port) : std::nullopt;
    if (!device)
        refuse(QStringLiteral("no port: give --port, or save one in the window (%1 %2); "
                              "hv7140k ports lists the ports present")
                   .arg(commSettingsPath(), saved ? QStringLiteral("names no port")
                                                  : QStringLiteral("cannot be read")));
    LineAddress address;
    address.device = *device;
    address.name = QStringLiteral("COM%1 (%2)").arg(saved->port).arg(*device);
    return address;
}

} // namespace

Request LineOptions::read(const RequestHead &head, StationMatch match) const
{
    return {sealedFrame(head), retries.value_or(kReadRetries), timeout, match};
}

Request LineOptions::write(const RequestHead &head) const
{
    return {sealedFrame(head), retries.value_or(kWriteRetries), timeout, StationMatch::Same};
}

std::uint8_t stationOption(const CommandLine &commandLine)
{
    return std::uint8_t(
        commandLine.wholeNumber(QStringLiteral("station"), 1, kHighestStation).value_or(1));
}

int baudOption(const CommandLine &commandLine)
{
    if (const auto baud =
            commandLine.wholeNumber(QStringLiteral("baud"), kLowestBaud, kHighestBaud))
        return *baud;
    const auto saved = savedSettings();
    return saved && saved->rate > 0 ? saved->rate : sensor::DefaultBaudRate;
}

std::chrono::milliseconds timeoutOption(const CommandLine &commandLine)
{
    return std::chrono::milliseconds(
        commandLine.wholeNumber(QStringLiteral("timeout"), 1, kLongestTimeoutMs).value_or(0));
}

LineOptions lineOptions(const CommandLine &commandLine)
{
    LineOptions options;
    options.station = stationOption(commandLine);
    options.timeout = timeoutOption(commandLine);
    options.retries = commandLine.wholeNumber(QStringLiteral("retries"), 0, kMostRetries);
    options.baud = baudOption(commandLine);
    options.address = portOption(commandLine);
    return options;
}
