// SPDX-License-Identifier: GPL-3.0-or-later
#include "latencystats.h"

#include <algorithm>
#include <limits>

namespace modbus {

namespace {
constexpr qint64 kBinNsecs = 100'000;
// 6.5 s; anything longer lands in the last bin.
constexpr std::size_t kBins = 65536;
constexpr double kNsecsPerMs = 1e6;
} // namespace

void LatencyStats::add(qint64 nsecs)
{
    // A negative latency counts as zero; converted to an unsigned index it would otherwise land in
    // the last bin.
    nsecs = std::max<qint64>(0, nsecs);
    if (m_bins.empty())
        m_bins.resize(kBins);
    // A full bin stays at its maximum and does not wrap to zero, while m_count goes on counting.
    quint32 &bin = m_bins[std::min(std::size_t(nsecs / kBinNsecs), kBins - 1)];
    if (bin < std::numeric_limits<quint32>::max())
        ++bin;
    // The first latency sets both extremes, since the initial zero would otherwise stay the
    // minimum for good.
    m_minimum = m_count == 0 ? nsecs : std::min(m_minimum, nsecs);
    m_maximum = m_count == 0 ? nsecs : std::max(m_maximum, nsecs);
    ++m_count;
}

std::optional<double> LatencyStats::minimumMs() const
{
    return m_count ? std::optional(double(m_minimum) / kNsecsPerMs) : std::nullopt;
}

std::optional<double> LatencyStats::maximumMs() const
{
    return m_count ? std::optional(double(m_maximum) / kNsecsPerMs) : std::nullopt;
}

std::optional<double> LatencyStats::medianMs() const
{
    if (!m_count)
        return std::nullopt;
    // The bin that holds the middle latency, reported at its centre but within the extremes.
    const qint64 middle = (m_count + 1) / 2;
    // The middle rank is rounded up: the 3rd of 5 latencies, the 2nd of 4. The bins are summed
    // from the shortest latency until that rank is reached.
    qint64 seen = 0;
    std::size_t i = 0;
    for (; i < m_bins.size(); ++i) {
        seen += m_bins[i];
        if (seen >= middle)
            break;
    }
    // A single latency of 1.21 ms falls in bin 12, whose centre is 1.25 ms; the clamp brings the
    // result back to 1.21 ms.
    const double centre = (double(i) + 0.5) * double(kBinNsecs);
    return std::clamp(centre, double(m_minimum), double(m_maximum)) / kNsecsPerMs;
}

} // namespace modbus
