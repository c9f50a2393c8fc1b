// SPDX-License-Identifier: GPL-3.0-or-later
#include "portnames.h"

#include "networkaddress.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace serial {

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/hv7140k-tool");
}

QString commSettingsFolder()
{
    return settingsFolder();
}

std::optional<QString> linkTarget(const QString &link)
{
    if (auto server = networkLinkTarget(link))
        return server;
    const QFileInfo info(link);
    if (info.exists()) {
        // Open the device itself, not the link, so that its lock is the one other programs see.
        const QString target = info.canonicalFilePath();
        return target.isEmpty() ? info.absoluteFilePath() : target;
    }
    // A link whose device is gone still names the port: falling back to the platform's name
    // would send the requests to whatever sits there.
    if (info.isSymLink())
        return info.symLinkTarget();
    return std::nullopt;
}

std::optional<PortDevice> portDevice(int n)
{
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    const QString name = QStringLiteral("COM%1").arg(n);
    const QString link = QFileInfo(portLinkPath(n)).absoluteFilePath();
    if (const auto target = linkTarget(link))
        return PortDevice{name, *target, link};
    return PortDevice{name, QStringLiteral("/dev/ttyS%1").arg(n - 1), {}};
}

QMap<int, QString> linkedPorts()
{
    QMap<int, QString> links;
    const QDir folder(settingsFolder() + QStringLiteral("/ports"));
    for (const QFileInfo &link :
         folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (const auto n = portNumberOf(link.fileName()))
            links.insert(
                *n, networkLinkTarget(link.absoluteFilePath()).value_or(link.canonicalFilePath()));
    }
    return links;
}

} // namespace serial
