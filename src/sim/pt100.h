// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sim {

// The sensor's temperature element: a PT100 taken as linear, 100 ohm at 0 °C rising by
// 0.385 % per degree.
constexpr double pt100Resistance(double celsius)
{
    return 100.0 * (1.0 + 0.00385 * celsius);
}

constexpr double pt100Temperature(double ohm)
{
    return (ohm / 100.0 - 1.0) / 0.00385;
}

} // namespace sim
