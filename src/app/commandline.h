// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace app {

// Whether the command line asks only for help or the version, which need no display and so are
// answered before the window's application object exists.
bool asksForHelpOrVersion(int argc, char *argv[]);

// Answers --help and --version, and refuses options the window does not know, ending the
// program; otherwise returns.
void readCommandLine(const QCoreApplication &app);

} // namespace app
