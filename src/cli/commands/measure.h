// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// measure: one reading of moisture and temperature, or a series of them.
extern const CommandEntry measure;

} // namespace cli::commands
