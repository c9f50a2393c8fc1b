// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/master.h"

#include <QByteArray>
#include <chrono>
#include <deque>

namespace cli {

// How the line to one sensor has done over its last readings, for a dashboard: the share of
// good exchanges, the time-outs, the CRC errors and the median latency, counted as the tally of a
// series counts them. Told when a reading ends, at most once a period, so that a fast poll does
// not double the messages, and once more when the series ends.
class LineHealth
{
public:
    static constexpr std::size_t Readings = 100;

    explicit LineHealth(std::chrono::milliseconds period) : m_period(period) {}

    // The health to publish now, if it is due: at the first reading, then once a period.
    std::optional<QByteArray> ended(const master::Outcome &outcome,
                                    std::chrono::steady_clock::time_point now);

    // As JSON: readings, good_percent, timeouts, crc_errors, latency_median_ms (null before an
    // answer).
    QByteArray snapshot() const;

private:
    std::chrono::milliseconds m_period;
    std::deque<master::Outcome> m_last;
    std::optional<std::chrono::steady_clock::time_point> m_told;
};

} // namespace cli
