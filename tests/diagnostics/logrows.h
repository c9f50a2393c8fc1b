// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/trafficlog.h"

#include <QList>

// The rows of the traffic itself: a machine under load may hold up the tests' event loop, which
// the log rightly shows as rows of the program's own.
inline QList<qint64> trafficRows(const diagnostics::TrafficLog &log)
{
    QList<qint64> seqs;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction != diagnostics::Direction::Program)
            seqs.append(seq);
    return seqs;
}

// Every byte the line brought, joined in the order of the rows that show them.
inline QByteArray bytesShown(const diagnostics::TrafficLog &log)
{
    QByteArray shown;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq) {
        const diagnostics::TrafficRow &row = log.rows().at(seq);
        if (row.direction == diagnostics::Direction::Received ||
            row.direction == diagnostics::Direction::Discarded ||
            row.direction == diagnostics::Direction::LeftWaiting)
            shown += row.bytes;
    }
    return shown;
}
