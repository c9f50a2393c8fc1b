// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trafficrow.h"

#include <vector>

namespace diagnostics {

// The newest rows up to a bound, each known by its sequence number from 0 on; the oldest make
// room for the newest and are counted.
class TrafficRing
{
public:
    explicit TrafficRing(qsizetype capacity);

    // A new row at the end, empty, to be filled in place; the oldest goes when the ring is full.
    TrafficRow &append();

    qint64 first() const { return m_end - size(); }
    qint64 end() const { return m_end; }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    qsizetype capacity() const { return m_capacity; }
    qint64 dropped() const { return first(); }
    bool contains(qint64 seq) const { return seq >= first() && seq < m_end; }

    // seq must be contained.
    const TrafficRow &at(qint64 seq) const { return m_rows[slot(seq)]; }
    TrafficRow &at(qint64 seq) { return m_rows[slot(seq)]; }

private:
    std::size_t slot(qint64 seq) const { return std::size_t(seq % m_capacity); }

    qsizetype m_capacity;
    qint64 m_end = 0;
    std::vector<TrafficRow> m_rows;
};

} // namespace diagnostics
