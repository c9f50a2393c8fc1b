// SPDX-License-Identifier: GPL-3.0-or-later
#include "environment.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr double kSlowTemperaturePeriod = 900;
constexpr double kRippleTemperaturePeriod = 71;
// How far a layer lies below the one above it, in damping depths of the slow temperature wave.
constexpr double kLayerDepth = 0.5;

double wave(double seconds, double period, double phase)
{
    return std::sin(2 * std::numbers::pi * seconds / period + phase);
}

// A temperature wave as it reaches a layer. Heat diffusing into the soil carries a wave down
// damped by e^-x and delayed by x radians, x growing with depth and with the wave's frequency as
// 1 / sqrt(period): the ripple fades within a layer or two, the slow wave reaches deeper.
double soakedWave(double seconds, double period, double phase, int layer)
{
    const double x = kLayerDepth * layer * std::sqrt(kSlowTemperaturePeriod / period);
    return std::exp(-x) * wave(seconds, period, phase - x);
}

} // namespace

Environment::Environment(Conditions mean, std::uint32_t seed,
                         std::optional<std::chrono::duration<double>> wetting)
    : m_mean(mean), m_wetting(wetting)
{
    QRandomGenerator random(seed);
    for (double &phase : m_phase)
        phase = 2 * std::numbers::pi * random.generateDouble();
}

Conditions Environment::at(std::chrono::duration<double> sinceStart, int layer) const
{
    const double s = sinceStart.count();
    if (m_wetting) {
        const double left = m_wetting->count() > 0 ? std::max(0.0, 1 - s / m_wetting->count()) : 0;
        return {std::clamp(m_mean.moisturePercent + MoistureStep * layer + WettingExcess * left,
                           0.0, 100.0),
                m_mean.temperatureCelsius};
    }
    const double moisture = m_mean.moisturePercent + MoistureStep * layer +
                            3.0 * wave(s, 600, m_phase[0]) + 0.5 * wave(s, 47, m_phase[1]);
    const double temperature = m_mean.temperatureCelsius +
                               1.5 * soakedWave(s, kSlowTemperaturePeriod, m_phase[2], layer) +
                               0.2 * soakedWave(s, kRippleTemperaturePeriod, m_phase[3], layer);
    return {std::clamp(moisture, 0.0, 100.0), temperature};
}

} // namespace sim
