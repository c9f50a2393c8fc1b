// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendseries.h"

namespace diagnostics {

void TrendSeries::append(double seconds, double moisturePercent, double temperatureCelsius)
{
    if (size() == Capacity) {
        // A whole block at once keeps dropping rare and the series contiguous for decimation.
        const auto drop = std::ptrdiff_t(Capacity / 8);
        m_seconds.erase(m_seconds.begin(), m_seconds.begin() + drop);
        m_moisture.erase(m_moisture.begin(), m_moisture.begin() + drop);
        m_temperature.erase(m_temperature.begin(), m_temperature.begin() + drop);
    }
    m_seconds.push_back(seconds);
    m_moisture.push_back(float(moisturePercent));
    m_temperature.push_back(float(temperatureCelsius));
}

} // namespace diagnostics
