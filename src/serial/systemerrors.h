// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace serial {

// A reason the system gives that a serial line or a file meets, recognised by its words in
// whatever language they come, in the window's Chinese; nothing for any other.
std::optional<QString> knownReason(const QString &systemText);
// The same for the reasons the platform words beyond the C library's errors: Windows' own.
std::optional<QString> systemOwnReason(const QString &systemText);

} // namespace serial
