// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace serial {

// A connection to a device server, made by the TCP plugin: only a line to a device server loads
// it, and with it Qt's network module.
class TcpConnection
{
public:
    virtual ~TcpConnection() = default;

    virtual QIODevice &device() = 0;
    // Hands what was written to the system at once, rather than when the event loop next comes
    // round.
    virtual void flush() = 0;
};

// What a connection made in the background tells, each from the event loop, so that the one
// told may drop the connection then. failed: it did not connect, with the system's words for
// why, or none when the server did not answer within its time; closed: the server closed it, or
// it broke, once it was connected.
struct TcpEvents
{
    std::function<void()> connected;
    std::function<void(const QString &why)> failed;
    std::function<void()> closed;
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
    // The same without waiting: the connection is made while the event loop runs, and events
    // tells how it went. Its device is open once connected is told.
    virtual std::unique_ptr<TcpConnection> connectInBackground(const QString &host, quint16 port,
                                                               int timeoutMs, TcpEvents events) = 0;
};

} // namespace serial

#define HV_TCP_CONNECTOR_IID "io.github.hv7140k.TcpConnector/2"
Q_DECLARE_INTERFACE(serial::TcpConnector, HV_TCP_CONNECTOR_IID)
