// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendseries.h"

#include <algorithm>
#include <cmath>

namespace diagnostics {

namespace {

constexpr float kBreak = std::numeric_limits<float>::quiet_NaN();
// A reading this much later than the interval before it leads to expect follows a gap: polling
// stopped or the port was closed in between. The slack keeps a busy machine's delays from
// breaking the line of fast polling.
constexpr double kGapFactor = 2;
constexpr double kGapSlackSeconds = 1;
// With no interval known yet: the longest polling interval the window takes, and the slack.
constexpr double kLongestExpectedSeconds = 60 + kGapSlackSeconds;

template <typename T> void dropOldest(std::vector<T> &values, std::ptrdiff_t count)
{
    values.erase(values.begin(), values.begin() + count);
}

} // namespace

void ReadingRange::take(float value)
{
    latest = value;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
}

void TrendSeries::append(double seconds, double moisturePercent, double temperatureCelsius)
{
    const bool afterBreak = m_seconds.empty() || std::isnan(m_moisture.back());
    if (!afterBreak) {
        const double interval = seconds - m_seconds.back();
        const double expected = m_lastInterval > 0 ? kGapFactor * m_lastInterval + kGapSlackSeconds
                                                   : kLongestExpectedSeconds;
        if (interval > expected) {
            breakLine(m_seconds.back() + interval / 2);
        } else {
            m_lastInterval = interval;
        }
    }
    put(seconds, float(moisturePercent), float(temperatureCelsius));
    ++m_updates;
    ++m_summary.readings;
    m_summary.latestSeconds = seconds;
    m_summary.moisture.take(float(moisturePercent));
    m_summary.temperature.take(float(temperatureCelsius));
}

void TrendSeries::fail(double seconds)
{
    if (qsizetype(m_failures.size()) == Capacity)
        dropOldest(m_failures, std::ptrdiff_t(Capacity / 8));
    m_failures.push_back(seconds);
    ++m_updates;
    if (m_seconds.empty() || !std::isnan(m_moisture.back()))
        breakLine(seconds);
}

void TrendSeries::breakLine(double seconds)
{
    put(seconds, kBreak, kBreak);
    m_lastInterval = 0;
}

void TrendSeries::put(double seconds, float moisture, float temperature)
{
    if (size() == Capacity) {
        // A whole block at once keeps dropping rare and the series contiguous for decimation.
        const auto drop = std::ptrdiff_t(Capacity / 8);
        dropOldest(m_seconds, drop);
        dropOldest(m_moisture, drop);
        dropOldest(m_temperature, drop);
    }
    m_seconds.push_back(seconds);
    m_moisture.push_back(moisture);
    m_temperature.push_back(temperature);
}

} // namespace diagnostics
