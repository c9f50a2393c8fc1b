// SPDX-License-Identifier: GPL-3.0-or-later
#include "portnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace serial {

// The user's roaming application data, %APPDATA%\hv7140k-tool, which follows them from one
// machine of a domain to the next as the port and rate they chose should.
QString settingsFolder()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) +
           QStringLiteral("/hv7140k-tool");
}

QString commSettingsFolder()
{
    QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(programFolder + QStringLiteral("/comm.set"))) {
        // Only a file made there tells: Windows reports a folder under Program Files, which the
        // user may not write to, as writable.
        QTemporaryFile probe(programFolder + QStringLiteral("/.comm.set.XXXXXX"));
        if (probe.open())
            return programFolder;
    }
    return settingsFolder();
}

// COMn is Windows' own name of a port, whichever adapter it is: there are no links to follow.
std::optional<QString> linkTarget(const QString &)
{
    return std::nullopt;
}

std::optional<PortDevice> portDevice(int n)
{
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    const QString name = QStringLiteral("COM%1").arg(n);
    return PortDevice{name, name, {}};
}

QMap<int, QString> linkedPorts()
{
    return {};
}

} // namespace serial
