// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conditions.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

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

    // Moisture points above the mean that a wetting brings.
    static constexpr double WettingExcess = 5.0;

    // With wetting, the soil was just watered instead: its moisture runs down from WettingExcess
    // points above the mean to the mean over that time as the water spreads, then holds still
    // there, and its temperature stays at the mean.
    Environment(Conditions mean, std::uint32_t seed,
                std::optional<std::chrono::duration<double>> wetting = std::nullopt);

    Conditions at(std::chrono::duration<double> sinceStart, int layer) const;

private:
    Conditions m_mean;
    std::optional<std::chrono::duration<double>> m_wetting;
    std::array<double, 4> m_phase{};
};

} // namespace sim
