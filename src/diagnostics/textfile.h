// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QFileDevice;

namespace diagnostics {

// Why a file could not be written, in the window's language, with the system's own words.
QString fileFailure(const QFileDevice &file);

// Writes the file in one step, so that a failure leaves an existing file as it was; on failure
// answers why.
std::optional<QString> saveFile(const QString &path, const QByteArray &content);

// A line of comma-separated fields, each quoted where it must be, ending in CR LF.
QString csvLine(const QStringList &fields);

// What a new CSV file begins with: the byte order mark by which a spreadsheet on Chinese Windows
// reads the file as UTF-8 rather than in the system's code page.
inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

} // namespace diagnostics
