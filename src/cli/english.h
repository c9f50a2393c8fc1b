// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

// Installs the English catalogue the window speaks English with, built into the program, so
// that a fact the libraries word (an exception's name) reads the same on the command line as in
// the English window. Call once the application object exists.
void installEnglish();

} // namespace cli
