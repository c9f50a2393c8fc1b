// SPDX-License-Identifier: GPL-3.0-or-later
#include "portnames.h"

#include "networkaddress.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace serial {

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/hv7140k-tool");
}

std::optional<int> portNumberOf(const QString &name)
{
    const QStringView digits = QStringView(name).sliced(std::min<qsizetype>(3, name.size()));
    const bool numbered =
        name.startsWith(QLatin1String("COM")) && !digits.isEmpty() && digits[0] != u'0' &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int n = numbered ? digits.toInt() : 0;
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    return n;
}

QString portLinkPath(int n)
{
    return settingsFolder() + QStringLiteral("/ports/COM%1").arg(n);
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
#ifdef Q_OS_WIN
    return PortDevice{name, name, {}};
#else
    return PortDevice{name, QStringLiteral("/dev/ttyS%1").arg(n - 1), {}};
#endif
}

std::optional<QString> devicePathForPort(int n)
{
    const auto port = portDevice(n);
    return port ? std::optional<QString>(port->device) : std::nullopt;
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
