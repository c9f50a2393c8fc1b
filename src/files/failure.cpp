// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include "system.h"

namespace files {

// Gives the words for a failure as a clause that can follow a file's name; the limit is read for
// TooLarge alone, and the errno for System alone.
QString reason(const Failure &failure)
{
    switch (failure.kind) {
    case Failure::Kind::Folder:
        return QStringLiteral("it is a folder, not a file");
    case Failure::Kind::Device:
        return QStringLiteral("it is a device, not a file");
    case Failure::Kind::Pipe:
        return QStringLiteral("it is a FIFO or a socket, not a file");
    case Failure::Kind::TooLarge:
        return QStringLiteral("it is larger than such a file can be (%1 bytes)").arg(failure.limit);
    case Failure::Kind::System:
        // The errno's words come after the switch.
        break;
    }
    return sys::errorText(failure.error);
}

} // namespace files
