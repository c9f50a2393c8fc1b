#include "portnames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/hv7140k-tool");
}

std::optional<QString> devicePathForPort(int n)
{
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    const QFileInfo link(settingsFolder() + QStringLiteral("/ports/COM%1").arg(n));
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
    static const QRegularExpression name(QStringLiteral("^COM([1-9][0-9]*)$"));
    QMap<int, QString> links;
    const QDir folder(settingsFolder() + QStringLiteral("/ports"));
    for (const QFileInfo &link :
         folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = name.match(link.fileName());
        const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (n >= 1 && n <= HighestPortNumber)
            links.insert(n, link.canonicalFilePath());
    }
    return links;
}
