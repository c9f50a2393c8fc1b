// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace app {

// Answers --help and --version and refuses an option that neither the window nor Qt knows,
// giving the exit status; otherwise the window is to start. Read before the window's
// application object exists, so that none of these needs a display.
std::optional<int> readCommandLine(int argc, char *argv[]);

} // namespace app
