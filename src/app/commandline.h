// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/servicereport.h"

#include <QString>
#include <optional>

namespace app {

// What the command line asks of the window.
struct Start
{
    // Set when the command line has been answered (--help, --version) or refused: the program
    // ends with this status, and no window starts.
    std::optional<int> exitStatus;
    // --lang: "en", "zh", or empty for the user's own.
    QString language;
    // --soil: the calibration file that the service report names.
    std::optional<diagnostics::SoilInForce> soil;
};

// Answers --help and --version and refuses an option that neither the window nor Qt knows, or a
// language the window does not speak. Read before the window's application object exists, so
// that none of these needs a display.
Start readCommandLine(int argc, char *argv[]);

} // namespace app
