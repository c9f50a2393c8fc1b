// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trafficrow.h"

#include <QString>
#include <QStringList>

namespace diagnostics {

class TrafficLog;

// The texts of a log row, made when the row is shown or saved.
enum class LogColumn
{
    Time,
    Direction,
    Bytes,
    Verdict,
    Meaning,
    Latency
};
inline constexpr int LogColumnCount = int(LogColumn::Latency) + 1;

QString columnTitle(LogColumn column);
// Every column's title, in order: a header line.
QStringList columnTitles();
QString rowText(const TrafficLog &log, const TrafficRow &row, LogColumn column);
// Texts as wide as the widest a column usually shows, so that a view sizes its columns to their
// content without measuring every row. Empty for the meaning, which takes the room left.
QStringList columnSamples(LogColumn column);

// "2026-12-16T10:31:07.123+08:00": local time with its offset.
QString isoTime(qint64 wallMsecs);

} // namespace diagnostics
