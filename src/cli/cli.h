#pragma once

#include <QStringList>

namespace cli {

// Runs the command line of hv7140k and answers its exit status.
int runCommandLine(const QStringList &arguments);

} // namespace cli
