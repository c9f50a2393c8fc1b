// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// How the sensor is reached on its line.
namespace sensor {

// The baud rates the sensor runs at, as the window offers them, and the one it ships with.
inline constexpr std::array<int, 4> BaudRates{4800, 9600, 14400, 19200};
inline constexpr int DefaultBaudRate = 9600;

// The station addresses the sensor can be given.
inline constexpr int LowestAddress = 1;
inline constexpr int HighestAddress = 35;

} // namespace sensor
