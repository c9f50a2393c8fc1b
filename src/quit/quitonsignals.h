// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

namespace quit {

// Makes the given signals end the application's event loop in an orderly way, so that
// everything the program made (such as a port link) is cleaned up as on a normal exit.
// Call once, after the application object exists; false if the means to do so are lacking.
bool quitOnSignals(std::initializer_list<int> signalNumbers);

// Whether one of those signals came; the event loop may have been left, or be left again, by
// other means, and a program that goes step by step asks this between steps.
bool signalled();

} // namespace quit
