// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// scan: finds sensors on the serial ports at the window's rates.
int runScan(const CommandLine &commandLine);

} // namespace cli
