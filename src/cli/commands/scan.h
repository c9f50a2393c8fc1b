// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// scan: finds sensors on the serial ports at the window's rates.
extern const CommandEntry scan;

} // namespace cli::commands
