// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

namespace diagnostics {

// Moisture and temperature of every good measurement against time, as seconds since the epoch on
// a clock that never runs backwards. Holds more than 24 hours of 50 ms polling; beyond that the
// oldest eighth makes room.
class TrendSeries
{
public:
    static constexpr qsizetype Capacity = 2'000'000;

    void append(double seconds, double moisturePercent, double temperatureCelsius);

    qsizetype size() const { return qsizetype(m_seconds.size()); }
    std::span<const double> seconds() const { return m_seconds; }
    std::span<const float> moisture() const { return m_moisture; }
    std::span<const float> temperature() const { return m_temperature; }

private:
    std::vector<double> m_seconds;
    std::vector<float> m_moisture;
    std::vector<float> m_temperature;
};

} // namespace diagnostics
