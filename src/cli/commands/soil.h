// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace cli::commands {

// soil sample: a stable reading beside a reference, appended to a samples file; soil fit: the
// calibration of the sensor in its soil from those samples.
extern const CommandEntry soil;

} // namespace cli::commands
