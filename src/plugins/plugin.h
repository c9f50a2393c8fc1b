// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace plugins {

// The plugin called NAME: first beside the program (its build tree), then where the package
// installs plugins, found from where the program is. Its instance lives as long as the program;
// nullptr, with why in *why, when it is missing or does not load.
QObject *load(const QString &name, QString *why);

// The plugin's instance as the interface it is loaded for; nullptr, with why in *why, also when
// it is no such plugin.
template <class Interface> Interface *load(const QString &name, QString *why)
{
    QObject *plugin = load(name, why);
    if (!plugin)
        return nullptr;
    auto *found = qobject_cast<Interface *>(plugin);
    if (!found)
        *why = QStringLiteral("%1.so is not a plugin of this program's").arg(name);
    return found;
}

} // namespace plugins
