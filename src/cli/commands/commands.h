// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

#include <QString>
#include <span>

namespace cli::commands {

// Every command of hv7140k, in the order its help lists them.
std::span<const CommandEntry *const> all();

// What hv7140k --help tells before the options: the commands, the line, the exit status.
QString programDescription();

} // namespace cli::commands
