// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace diagnostics {

class TrafficLog;

// The log's counters as names and values: exchanges, each verdict, the latency and the rows
// dropped from the ring.
QList<std::pair<QString, QString>> countTexts(const TrafficLog &log);

} // namespace diagnostics
