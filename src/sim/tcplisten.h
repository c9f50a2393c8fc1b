// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <optional>

namespace sim {

// Listens on the address; why it could not, if it could not.
std::optional<QString> listenFailure(QTcpServer &server, const QHostAddress &address, quint16 port);
// SCHEME://HOST:PORT of a listening server, the port the system gave if 0 was asked for.
QString serverUrl(const QTcpServer &server, QLatin1StringView scheme);

} // namespace sim
