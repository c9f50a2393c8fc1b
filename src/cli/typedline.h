// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

// Whether a line came on standard input before it ended, for a person at the bench to say
// "ready"; waits in the event loop, so that Ctrl+C stops the wait (and false comes back).
bool lineTyped();

} // namespace cli
