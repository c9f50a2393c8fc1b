// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// soil fit: the least-squares calibration from a samples file, written to its file, told with
// each sample's residual, and drawn on request.
int runSoilFit(const CommandLine &commandLine);

} // namespace cli
