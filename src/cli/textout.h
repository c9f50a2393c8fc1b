// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace cli {

// Lines to standard output and standard error, each written out at once, so that a pipe or a
// log file has every line as soon as it is known. False when standard output takes no more (a
// full disk, a pipe whose reader has gone), which is told once.
bool printLine(const QString &line);
bool printRaw(QByteArrayView bytes);
// Whether standard output failed to take something; the command then fails.
bool outputFailed();
// "hv7140k: " and the line, on standard error.
void tell(const QString &line);

} // namespace cli
