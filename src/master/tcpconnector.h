// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace master {

// A connection to a device server, made by the TCP plugin: only a tcp:// or modbus-tcp:// line
// loads it, and with it Qt's network module.
class TcpConnection
{
public:
    virtual ~TcpConnection() = default;

    virtual QIODevice &device() = 0;
    // Hands what was written to the system at once, rather than when the event loop next comes
    // round.
    virtual void flush() = 0;
};

class TcpConnector
{
public:
    virtual ~TcpConnector() = default;

    // Connected within timeoutMs and open in mode; closed is called once the server closes the
    // connection. Nothing, with the system's words for why in *error, when it does not connect.
    virtual std::unique_ptr<TcpConnection> connect(const QString &host, quint16 port,
                                                   QIODevice::OpenMode mode, int timeoutMs,
                                                   std::function<void()> closed,
                                                   QString *error) = 0;
};

} // namespace master

#define HV_TCP_CONNECTOR_IID "io.github.hv7140k.TcpConnector/1"
Q_DECLARE_INTERFACE(master::TcpConnector, HV_TCP_CONNECTOR_IID)
