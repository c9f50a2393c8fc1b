// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/tcpconnector.h"

#include <QObject>
#include <QTcpSocket>

namespace master::tcp {

class Socket : public TcpConnection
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

private:
    QTcpSocket m_socket;
};

class Connector : public QObject, public TcpConnector
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HV_TCP_CONNECTOR_IID)
    Q_INTERFACES(master::TcpConnector)

public:
    std::unique_ptr<TcpConnection> connect(const QString &host, quint16 port,
                                           QIODevice::OpenMode mode, int timeoutMs,
                                           std::function<void()> closed, QString *error) override;
};

} // namespace master::tcp
