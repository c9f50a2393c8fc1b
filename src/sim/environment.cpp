#include "environment.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

double wave(double seconds, double period, double phase)
{
    return std::sin(2 * std::numbers::pi * seconds / period + phase);
}

} // namespace

Environment::Environment(Conditions mean, std::uint32_t seed) : m_mean(mean)
{
    QRandomGenerator random(seed);
    for (double &phase : m_phase)
        phase = 2 * std::numbers::pi * random.generateDouble();
}

Conditions Environment::at(std::chrono::duration<double> sinceStart) const
{
    const double s = sinceStart.count();
    const double moisture =
        m_mean.moisturePercent + 3.0 * wave(s, 600, m_phase[0]) + 0.5 * wave(s, 47, m_phase[1]);
    const double temperature =
        m_mean.temperatureCelsius + 1.5 * wave(s, 900, m_phase[2]) + 0.2 * wave(s, 71, m_phase[3]);
    return {std::clamp(moisture, 0.0, 100.0), temperature};
}

} // namespace sim
