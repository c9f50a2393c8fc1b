// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// ports: the serial ports present and the window's links; ports link COMn DEVICE.
extern const CommandEntry ports;

} // namespace cli::commands
