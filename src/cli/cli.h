#pragma once

#include <QStringList>

// Runs the command line of hv7140k and answers its exit status.
int runCommandLine(const QStringList &arguments);
