// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace diagnostics {

// Why the file at the path was not written or read, in the window's language.
QString fileFailure(const QString &path, const files::Failure &failure);

// Writes the file in one step, so that a failure, a full disk among them, leaves an existing
// file as it was; on failure answers why.
std::optional<QString> saveFile(const QString &path, const QByteArray &content);

// A line of comma-separated fields, each quoted where it must be, ending in CR LF.
QString csvLine(const QStringList &fields);

// What a new CSV file begins with: the byte order mark by which a spreadsheet on Chinese Windows
// reads the file as UTF-8 rather than in the system's code page.
inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

} // namespace diagnostics
