// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcpsocket.h"

namespace master::tcp {

std::unique_ptr<TcpConnection> Connector::connect(const QString &host, quint16 port,
                                                  QIODevice::OpenMode mode, int timeoutMs,
                                                  std::function<void()> closed, QString *error)
{
    auto connection = std::make_unique<Socket>();
    QTcpSocket &socket = connection->socket();
    socket.connectToHost(host, port, mode);
    if (!socket.waitForConnected(timeoutMs)) {
        *error = socket.errorString();
        return nullptr;
    }
    // A request must leave at once, not wait to be joined with more bytes.
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(&socket, &QTcpSocket::disconnected, &socket, std::move(closed));
    return connection;
}

} // namespace master::tcp
