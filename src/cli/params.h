// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// params: the seven parameters read; params set NAME|INDEX VALUE.
int runParams(const CommandLine &commandLine);

} // namespace cli
