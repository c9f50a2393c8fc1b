// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace serial {

// What a path is that is certainly no serial port.
enum class NonSerialNode
{
    RegularFile,
    Directory,
    OtherDevice, // a device, but no terminal line: /dev/null, a disk
    PipeOrSocket
};

// What the path leads to where that is certainly no serial port. Nothing for a serial port, for
// a path that leads nowhere, and for a device this user may not open to ask.
std::optional<NonSerialNode> nonSerialNode(const QString &path);

// What the path leads to, "a device of another kind", in the language of the installed translation.
QString nodeName(NonSerialNode node);
// "/dev/null is not a serial port but a device of another kind", in that language too.
QString notASerialPortText(const QString &path, NonSerialNode node);

} // namespace serial
