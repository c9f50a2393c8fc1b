// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

// What the program's exit status tells a script, the same in every command.
enum ExitStatus
{
    Success = 0,
    Refused = 1,   // the sensor answered no: an exception, or it did not take what was written
    BadUsage = 2,  // bad usage or bad input; nothing was sent
    NoReply = 3,   // no usable reply, or the command was stopped before one came
    LineFailed = 4 // the port did not open, the line failed, or the output did
};

} // namespace cli
