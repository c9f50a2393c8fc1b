// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conditions.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace sim {

// The soil of a profile drifting slowly around its mean: moisture within MoistureSwing
// percentage points and temperature within TemperatureSwing degrees, as a slow wave of several
// minutes with a faster ripple on it. The seed sets where on the waves the run begins, so a seed
// gives the same course every time.
//
// Layer 0 is the top of the profile, where the mean is the given one. Each layer down is
// MoistureStep points wetter, as water drains towards depth, and gets the temperature's swing
// weaker and later, as heat soaks down into the soil.
class Environment
{
public:
    static constexpr double MoistureSwing = 3.5;
    static constexpr double TemperatureSwing = 1.7;
    static constexpr double MoistureStep = 3.0;

    Environment(Conditions mean, std::uint32_t seed);

    Conditions at(std::chrono::duration<double> sinceStart, int layer) const;

private:
    Conditions m_mean;
    std::array<double, 4> m_phase{};
};

} // namespace sim
