// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// calibrate RL RH RA RB; calibrate RL RH --read-points; --write.
extern const CommandEntry calibrate;

} // namespace cli::commands
