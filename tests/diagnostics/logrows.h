// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/trafficlog.h"

#include <QList>

// The rows of the traffic itself: not what the port did, nor the program's own rows, which a
// machine under load may cause by holding up the tests' event loop.
inline QList<qint64> trafficRows(const diagnostics::TrafficLog &log)
{
    QList<qint64> seqs;
    for (qint64 seq = log.rows().first(); seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction != diagnostics::Direction::Program &&
            log.rows().at(seq).direction != diagnostics::Direction::Port)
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
