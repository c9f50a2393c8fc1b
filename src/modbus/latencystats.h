// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

namespace modbus {

// Minimum, median and maximum of the latencies of a run of exchanges, in constant memory however
// long the run: latencies are counted in bins of a tenth of a millisecond, so the median is good
// to that, and the extremes are kept exactly.
class LatencyStats
{
public:
    void add(qint64 nsecs);

    qint64 count() const { return m_count; }
    // Nothing before the first latency.
    std::optional<double> minimumMs() const;
    std::optional<double> medianMs() const;
    std::optional<double> maximumMs() const;

private:
    std::vector<quint32> m_bins; // allocated with the first latency
    qint64 m_count = 0;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
};

} // namespace modbus
