#include "portnames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace serial {

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/hv7140k-tool");
}

std::optional<int> portNumberOf(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^COM([1-9][0-9]*)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    return n;
}

QString portLinkPath(int n)
{
    return settingsFolder() + QStringLiteral("/ports/COM%1").arg(n);
}

std::optional<QString> devicePathForPort(int n)
{
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    const QFileInfo link(portLinkPath(n));
    if (link.exists()) {
        // Open the device itself, not the link, so that its lock is the one other programs see.
        const QString target = link.canonicalFilePath();
        return target.isEmpty() ? link.absoluteFilePath() : target;
    }
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

QMap<int, QString> linkedPorts()
{
    QMap<int, QString> links;
    const QDir folder(settingsFolder() + QStringLiteral("/ports"));
    for (const QFileInfo &link :
         folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (const auto n = portNumberOf(link.fileName()))
            links.insert(*n, link.canonicalFilePath());
    }
    return links;
}

} // namespace serial
