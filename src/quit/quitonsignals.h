// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quit {

// Makes SIGINT, SIGTERM and SIGHUP, and on Windows the console's Ctrl+C and Ctrl+Break, its
// window closing, the user logging off and the system shutting down, end the program in an
// orderly way, so that everything it made (such as a port link, a port's lock) is cleaned up as
// on a normal exit. Every event loop running then returns, a message box's or a menu's among
// them, and every loop started afterwards returns at once, so that whatever waited in one goes
// on to its end. Call once, after the application object exists; false if the means to do so
// are lacking.
bool quitOnSignals();

// Whether one of those came; the event loop may have been left, or be left again, by
// other means, and a program that goes step by step asks this between steps.
bool signalled();

// The application's event loop, left by a signal as any other. A signal that came before it
// ran, while a message box of start-up was open, ends it before it starts.
int exec();

// A write to a pipe or socket whose reader has gone fails (EPIPE) instead of killing the
// program, which would end it without closing its port; the program then tells of the failed
// write as of any other. Call first, before Qt has anything to say.
void failWritesToClosedPipes();

} // namespace quit
