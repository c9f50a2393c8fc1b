// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// soil sample: reads the station until its moisture is stable, then appends the mean beside the
// reference to the samples file.
int runSoilSample(const CommandLine &commandLine);

} // namespace cli
