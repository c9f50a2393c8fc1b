// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace plugins {

// Settles on the first folder that holds the file: a copy that exists but fails to load ends the
// search with its own error, so the second folder is tried only when the first has no such file.
QObject *load(const QString &name, QString *why)
{
    // Qt knows this path only once the QCoreApplication exists.
    const QString programs = QCoreApplication::applicationDirPath();
    const QStringList folders{
        programs, QDir::cleanPath(programs + QStringLiteral("/" HV_PLUGINS_FROM_PROGRAMS))};
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(HV_PLUGIN_SUFFIX);
        if (!QFileInfo::exists(path))
            continue;
        // Destroying this local loader does not unload the library, so the returned instance stays
        // valid.
        QPluginLoader loader(path);
        if (QObject *instance = loader.instance())
            return instance;
        *why = QStringLiteral("%1 does not load: %2").arg(path, loader.errorString());
        return nullptr;
    }
    *why =
        QStringLiteral("%1" HV_PLUGIN_SUFFIX " is missing from %2: is the package installed whole?")
            .arg(name, folders.join(QStringLiteral(" and ")));
    return nullptr;
}

} // namespace plugins
