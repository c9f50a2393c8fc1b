// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// ports: the serial ports present and the window's links; ports link COMn DEVICE.
int runPorts(const CommandLine &commandLine);

} // namespace cli
