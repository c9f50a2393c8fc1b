// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// calibrate RL RH RA RB; calibrate RL RH --read-points; --write.
int runCalibrate(const CommandLine &commandLine);

} // namespace cli
