// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// raw read REG COUNT: holding registers as they are; raw write REG VALUE: one register by
// function 6, its echo and a read-back checked.
extern const CommandEntry raw;

} // namespace cli::commands
