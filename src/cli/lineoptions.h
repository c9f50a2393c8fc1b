// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/lineaddress.h"
#include "master/master.h"

#include <QList>
#include <chrono>
#include <cstdint>
#include <optional>

namespace cli {

class CommandLine;

// The line and device options of a command that talks to a sensor, with their defaults.
struct LineOptions
{
    master::LineAddress address;
    int baud = 0;
    std::uint8_t station = 1;
    std::chrono::milliseconds timeout{0}; // zero: derived
    std::optional<int> retries;
    master::Pacing pacing;

    // A request to the station, with the retries and the time-out for a read or a write.
    master::Request read(const modbus::RequestHead &head,
                         modbus::StationMatch match = modbus::StationMatch::Same) const;
    master::Request write(const modbus::RequestHead &head) const;
};

// The port, rate, station, time-out, retries and pacing as given, else as comm.set has them, else
// the defaults. Throws UsageError for a value that is no good, or when no port is given or saved.
LineOptions lineOptions(const CommandLine &commandLine);

// The rates --baud takes.
inline constexpr int LowestBaud = 50;
inline constexpr int HighestBaud = 4000000;

// The options alone, for what needs no port.
std::uint8_t stationOption(const CommandLine &commandLine);
// Several stations, as 1,2,5 or 1-4 or both; each once, in the order given; 1 when not given.
QList<std::uint8_t> stationListOption(const CommandLine &commandLine,
                                      const QString &name = QStringLiteral("station"));
std::chrono::milliseconds timeoutOption(const CommandLine &commandLine);
std::optional<int> retriesOption(const CommandLine &commandLine);
// --pause and --warm-up.
master::Pacing pacingOption(const CommandLine &commandLine);

} // namespace cli
