// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace files {

// Why a file was not read or written. What was there before is as it was.
struct Failure
{
    enum class Kind
    {
        Folder,   // the name is a folder's
        Device,   // a device: replacing it by a file would destroy it, reading it may never end
        Pipe,     // a FIFO or a socket: opening or reading it waits on another program
        TooLarge, // larger than such a file can be
        System    // the system refused: error holds its errno
    };

    Kind kind = Kind::System;
    int error = 0;
    qint64 limit = 0; // for TooLarge, the largest such a file can be, in bytes

    bool refused() const { return kind != Kind::System; }
};

// In English, for the command line: "it is a device, not a file" or the system's own words.
QString reason(const Failure &failure);

} // namespace files
