// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficring.h"

namespace diagnostics {

TrafficRing::TrafficRing(qsizetype capacity) : m_capacity(qMax<qsizetype>(1, capacity)) {}

TrafficRow &TrafficRing::append()
{
    // Grows to the bound as rows come, so that a short session holds only what it logged.
    if (size() < m_capacity) {
        ++m_end;
        return m_rows.emplace_back();
    }
    TrafficRow &row = m_rows[slot(m_end++)];
    row = TrafficRow{};
    return row;
}

} // namespace diagnostics
