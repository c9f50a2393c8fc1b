// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The programs without a window speak English in the window's English words.
namespace english {

// Installs the English catalogue the window speaks English with, built into the program, so
// that a fact the libraries word (an exception's name, a parameter's) reads the same on the
// command line and in the simulator's help as in the English window. Call once the application
// object exists.
void install();

} // namespace english
