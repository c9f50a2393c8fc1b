// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// raw read REG COUNT: holding registers as they are; raw write REG VALUE: one register by
// function 6, its echo and a read-back checked.
int runRaw(const CommandLine &commandLine);

} // namespace cli
