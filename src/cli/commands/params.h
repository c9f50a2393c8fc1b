// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// params: the seven parameters read; params set NAME|INDEX VALUE.
extern const CommandEntry params;

} // namespace cli::commands
