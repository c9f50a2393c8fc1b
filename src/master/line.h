// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lineaddress.h"

#include "serial/port.h"

#include <QIODevice>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace serial {
class TcpConnection;
}

namespace master {

// An open line to the sensor: a serial port at 8 data bits, no parity and 1 stop bit, or a TCP
// connection to a serial device server, which carries the same bytes.
class Line : public QObject
{
    Q_OBJECT

public:
    // How long a device server may take to accept the connection.
    static constexpr int ConnectTimeoutMs = 3000;

    // Opened for reading and writing, or for reading only. Nothing, with what went wrong, why and
    // the fix where one is known in *error, when it does not open. A TCP line is made by the TCP
    // plugin, so that a serial line does not load Qt's network module.
    static std::unique_ptr<Line> open(const LineAddress &address, int baud,
                                      QIODevice::OpenMode mode, QString *error);
    ~Line() override;

    const LineAddress &address() const { return m_address; }
    std::chrono::steady_clock::time_point openedAt() const { return m_openedAt; }
    QIODevice &device() { return *m_device; }

    int baudRate() const { return m_baud; }
    // A serial port changes its rate; a device server keeps the rate it is set up for, and the
    // rate given only times the exchanges.
    bool setBaudRate(int baud);

    // Whatever has arrived and not been read, the device's own buffer included.
    QByteArray takeInput();
    // Writes the bytes and hands them to the device at once, rather than when the event loop
    // next comes round: the request's time is the time it left, and a stop cannot cut it.
    bool send(QByteArrayView bytes);

    bool isLost() const { return !m_lostReason.isEmpty(); }
    QString lostReason() const { return m_lostReason; }

signals:
    // The device went away or the connection closed; the line is closed.
    void lost(const QString &reason);

private:
    Line(const LineAddress &address, int baud);
    bool openSerial(QIODevice::OpenMode mode, QString *error);
    bool connectTcp(QIODevice::OpenMode mode, QString *error);
    void loseLine(const QString &reason);

    LineAddress m_address;
    int m_baud;
    std::unique_ptr<serial::Port> m_serial;
    std::unique_ptr<serial::TcpConnection> m_tcp;
    QIODevice *m_device = nullptr;
    std::chrono::steady_clock::time_point m_openedAt;
    QString m_lostReason;
};

} // namespace master
