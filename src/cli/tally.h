#pragma once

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
    void ended(const master::Outcome &outcome);
    void skipped(qint64 gridPoints) { m_skipped += gridPoints; }

    // A reading cut short by Ctrl+C has not failed.
    bool noneFailed() const { return m_failed == 0; }

    // "120 sent, 118 answered, 1 timeout, 1 crc; latency min 12.1 ms, median 12.4 ms, max
    // 40.2 ms", and the grid points skipped, if any.
    QString summary() const;

private:
    qint64 m_sent = 0;
    qint64 m_answered = 0;
    qint64 m_failed = 0;
    qint64 m_skipped = 0;
    QMap<QString, qint64> m_failures;
    modbus::LatencyStats m_latencies;
};

} // namespace cli
