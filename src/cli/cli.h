// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace cli {

// Runs the command line of hv7140k and answers its exit status.
int runCommandLine(const QStringList &arguments);

} // namespace cli
