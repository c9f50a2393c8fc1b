// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <limits>
#include <span>
#include <vector>

namespace diagnostics {

// The lowest, highest and latest of one quantity over the whole session, however much of the
// series has made room since.
struct ReadingRange
{
    float latest = std::numeric_limits<float>::quiet_NaN();
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();

    void take(float value);
};

struct ReadingSummary
{
    qint64 readings = 0;
    double latestSeconds = 0;
    ReadingRange moisture;
    ReadingRange temperature;
};

// Moisture and temperature of every good measurement against time, as seconds since the epoch on
// a clock that never runs backwards. A point whose values are NaN breaks the line: readings
// failed there, or none came for longer than the readings before led to expect. Holds more than
// 24 hours of 50 ms polling; beyond that the oldest eighth makes room. The times of failed
// measurements are kept beside it to the same bound.
class TrendSeries
{
public:
    static constexpr qsizetype Capacity = 2'000'000;

    void append(double seconds, double moisturePercent, double temperatureCelsius);
    void fail(double seconds);

    qsizetype size() const { return qsizetype(m_seconds.size()); }
    std::span<const double> seconds() const { return m_seconds; }
    std::span<const float> moisture() const { return m_moisture; }
    std::span<const float> temperature() const { return m_temperature; }
    std::span<const double> failures() const { return m_failures; }
    const ReadingSummary &summary() const { return m_summary; }
    // Readings and failures taken since the start: it changes whenever the series does.
    qint64 updates() const { return m_updates; }

private:
    void put(double seconds, float moisture, float temperature);
    void breakLine(double seconds);

    std::vector<double> m_seconds;
    std::vector<float> m_moisture;
    std::vector<float> m_temperature;
    std::vector<double> m_failures;
    // Between the last two good readings with no break between them; 0 when unknown.
    double m_lastInterval = 0;
    ReadingSummary m_summary;
    qint64 m_updates = 0;
};

} // namespace diagnostics
