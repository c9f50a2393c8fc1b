// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcpsocket.h"

#include <memory>

namespace master::tcp {

std::unique_ptr<serial::TcpConnection> Connector::connect(const QString &host, quint16 port,
                                                          QIODevice::OpenMode mode, int timeoutMs,
                                                          std::function<void()> closed,
                                                          QString *error)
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

std::unique_ptr<serial::TcpConnection> Connector::connectInBackground(const QString &host,
                                                                      quint16 port, int timeoutMs,
                                                                      serial::TcpEvents events)
{
    auto connection = std::make_unique<Socket>();
    QTcpSocket *socket = &connection->socket();
    QTimer *deadline = &connection->deadline();
    auto told = std::make_shared<serial::TcpEvents>(std::move(events));
    // Queued, so that the one told may delete the connection: a queued call to a socket that is
    // gone is dropped.
    QObject::connect(
        socket, &QTcpSocket::connected, socket,
        [socket, deadline, told] {
            deadline->stop();
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            told->connected();
        },
        Qt::QueuedConnection);
    QObject::connect(
        socket, &QTcpSocket::disconnected, socket, [told] { told->closed(); },
        Qt::QueuedConnection);
    // Before it connects, an error ends the attempt; once connected, a broken connection is told
    // by its disconnection.
    QObject::connect(
        socket, &QTcpSocket::errorOccurred, socket,
        [socket, deadline, told] {
            if (!deadline->isActive())
                return;
            deadline->stop();
            const QString why = socket->errorString();
            socket->abort();
            told->failed(why);
        },
        Qt::QueuedConnection);
    deadline->setSingleShot(true);
    // A host that does not answer is given up at the deadline, not when the system would give
    // up on it minutes later.
    QObject::connect(deadline, &QTimer::timeout, socket, [socket, told] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            return;
        socket->abort();
        told->failed({});
    });
    deadline->start(timeoutMs);
    socket->connectToHost(host, port);
    return connection;
}

} // namespace master::tcp
