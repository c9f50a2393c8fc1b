// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemerrors.h"

namespace serial {

// Qt words the errors of a serial line as the C library does.
std::optional<QString> systemOwnReason(const QString &)
{
    return std::nullopt;
}

} // namespace serial
