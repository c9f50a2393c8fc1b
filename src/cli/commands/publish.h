// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// publish: the line's sensors polled in turn, each reading published to an MQTT broker.
extern const CommandEntry publish;

} // namespace cli::commands
