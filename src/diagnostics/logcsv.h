// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace diagnostics {

class TrafficLog;

// Every row the log holds as CSV in UTF-8 with a byte order mark, a header line first; times in ISO
// 8601 with the offset.
QByteArray logCsv(const TrafficLog &log);

} // namespace diagnostics
