// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "failure.h"

#include <QByteArray>
#include <optional>
#include <sys/types.h>

namespace files {

// What stands at a path, the link followed: nothing (errno ENOENT), a regular file, or
// something else a file must not be put in place of.
struct Node
{
    bool exists = false;
    mode_t mode = 0;
};

// The node at the path, or why it cannot be told (any error but ENOENT).
std::optional<Node> nodeAt(const QByteArray &path, Failure *failure);

// The refusal for anything that is not a regular file: a folder, a device, a FIFO or a socket.
std::optional<Failure> notAFile(mode_t mode);

} // namespace files
