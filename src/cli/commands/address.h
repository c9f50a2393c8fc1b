// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// address query; address change NEW.
extern const CommandEntry address;

} // namespace cli::commands
