// SPDX-License-Identifier: GPL-3.0-or-later
#include "portnames.h"

#include <QDir>

namespace serial {

// The user's roaming application data, %APPDATA%\hv7140k-tool, which follows them from one
// machine of a domain to the next as the port and rate they chose should.
QString settingsFolder()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) +
           QStringLiteral("/hv7140k-tool");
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
