// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sim {

// What the soil around the probe is really like at one moment.
struct Conditions
{
    double moisturePercent = 0;
    double temperatureCelsius = 0;
};

} // namespace sim
