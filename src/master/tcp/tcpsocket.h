// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/tcpconnector.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace master::tcp {

class Socket : public serial::TcpConnection
{
public:
    Socket() = default;
    // Closing on its way out, the socket says it disconnected: not to a line half gone.
    ~Socket() override { m_socket.disconnect(); }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    QIODevice &device() override { return m_socket; }
    void flush() override { m_socket.flush(); }
    QTcpSocket &socket() { return m_socket; }
    // How long a connection in the background may take.
    QTimer &deadline() { return m_deadline; }

private:
    QTcpSocket m_socket;
    QTimer m_deadline;
};

class Connector : public QObject, public serial::TcpConnector
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HV_TCP_CONNECTOR_IID)
    Q_INTERFACES(serial::TcpConnector)

public:
    std::unique_ptr<serial::TcpConnection> connect(const QString &host, quint16 port,
                                                   QIODevice::OpenMode mode, int timeoutMs,
                                                   std::function<void()> closed,
                                                   QString *error) override;
    std::unique_ptr<serial::TcpConnection> connectInBackground(const QString &host, quint16 port,
                                                               int timeoutMs,
                                                               serial::TcpEvents events) override;
};

} // namespace master::tcp
