// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace modbus {

// The line carries 8N1 characters: start bit, eight data bits and stop bit, ten bits in all.
constexpr std::chrono::microseconds characterTime(int baud)
{
    return std::chrono::microseconds(10'000'000 / baud);
}

// Modbus RTU ends a frame after 3.5 characters of silence. Above 19200 baud that would be too
// short for ordinary UARTs to keep, so Modbus fixes it at 1.75 ms there.
constexpr std::chrono::microseconds silentInterval(int baud)
{
    using namespace std::chrono_literals;
    return baud > 19200 ? 1750us : characterTime(baud) * 7 / 2;
}

} // namespace modbus
