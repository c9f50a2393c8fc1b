// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quit {

// What every way of asking the program to end comes to, on the event loop's thread.
void stopRequested();

} // namespace quit
