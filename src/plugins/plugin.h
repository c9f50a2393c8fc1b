// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

namespace plugins {

// The plugin called NAME: first beside the program (its build tree), then where the package
// installs plugins, found from where the program is. Its instance lives as long as the program;
// nullptr, with why in *why, when it is missing or does not load.
QObject *load(const QString &name, QString *why);

} // namespace plugins
