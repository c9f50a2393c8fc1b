// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcplisten.h"

namespace sim {

std::optional<QString> listenFailure(QTcpServer &server, const QHostAddress &address, quint16 port)
{
    if (server.listen(address, port))
        return std::nullopt;
    return QStringLiteral("cannot listen on %1 port %2: %3")
        .arg(address.toString())
        .arg(port)
        .arg(server.errorString());
}

QString serverUrl(const QTcpServer &server, QLatin1StringView scheme)
{
    const QHostAddress host = server.serverAddress();
    const QString name = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(host.toString())
                             : host.toString();
    // The port is asked of the server, so it is known only once listening has succeeded.
    return QStringLiteral("%1://%2:%3").arg(scheme, name).arg(server.serverPort());
}

} // namespace sim
