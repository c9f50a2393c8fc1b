// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// address query; address change NEW.
int runAddress(const CommandLine &commandLine);

} // namespace cli
