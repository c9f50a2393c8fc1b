#include "portnames.h"

#include <QFileInfo>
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
