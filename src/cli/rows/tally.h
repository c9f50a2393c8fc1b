// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/exitstatus.h"
#include "master/master.h"

#include "modbus/latencystats.h"

#include <QMap>
#include <QString>

namespace cli {

// What a series of readings came to: how many were sent and answered, each kind of failure, and
// the latencies of the answers.
class Tally
{
public:
    void sent() { ++m_sent; }
    qint64 sentCount() const { return m_sent; }
    qint64 answeredCount() const { return m_answered; }
    // Of the failures of one status word ("timeout", "crc").
    qint64 failuresOf(const QString &word) const { return m_failures.value(word); }
    const modbus::LatencyStats &latencies() const { return m_latencies; }
    void ended(const master::Outcome &outcome);
    void skipped(qint64 gridPoints) { m_skipped += gridPoints; }

    // Of the worst failure; a series that read nothing has failed, though a stop cut its only
    // reading short.
    ExitStatus status() const;

    // "120 sent, 118 answered, 1 timeout, 1 crc; latency min 12.1 ms, median 12.4 ms, max
    // 40.2 ms", and the grid points skipped, if any.
    QString summary() const;

private:
    qint64 m_sent = 0;
    qint64 m_answered = 0;
    qint64 m_failed = 0;
    qint64 m_skipped = 0;
    ExitStatus m_worst = Success;
    QMap<QString, qint64> m_failures;
    modbus::LatencyStats m_latencies;
};

} // namespace cli
