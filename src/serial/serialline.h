// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portinfo.h"
#include "portnames.h"

#include "serial/port.h"
#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <memory>

namespace serial {

Q_DECLARE_LOGGING_CATEGORY(lcLine)

class TcpConnection;

// A serial line at 8 data bits, no parity and 1 stop bit, on the thread that owns it. Every byte
// that arrives is told once, as it arrives, and held until the armed number of bytes is waiting;
// then all that waits is taken at once, and again whenever that many are waiting.
//
// A port linked to a serial device server (tcp://HOST:PORT) is a network line to it, with the
// same bytes and signals; it connects while the event loop runs, so that a server that does not
// answer holds nothing up: open() and reopen() return false while it connects, then opened() or
// openRefused() tells how it went, and a server that does not answer or closes the connection is
// told as an adapter unplugged.
class SerialLine : public QObject
{
    Q_OBJECT

public:
    // How long a device server may take to accept the connection.
    static constexpr int ConnectTimeoutMs = 3000;

    explicit SerialLine(QObject *parent = nullptr);
    ~SerialLine() override;

    // Opens the device at the rate set; false with the reason in errorString() and what the
    // system tells of it in openFailure().
    bool open(const QString &device);
    // The same for a port number's device; a failure names the port and the link it went through.
    bool open(const PortDevice &port);
    const OpenFailure &openFailure() const { return m_openFailure; }
    // The port of the last opening once more, after its device went away. A port's link is
    // followed anew: an adapter plugged back in may be another device behind it. Where the link
    // has gone, nothing is opened: the platform's port of that number is another port.
    bool reopen();
    // What waited untaken is dropped.
    void close();
    bool isOpen() const { return m_server ? m_serverConnected : m_port.isOpen(); }
    // A device server's connection is being made.
    bool isConnecting() const { return m_server && !m_serverConnected; }
    // The device of the last opening, and the port name it was chosen by ("COM4"; empty for a
    // device opened by its path).
    QString device() const { return m_device; }
    QString portName() const { return m_portName; }

    // Open or closed; false, with the reason in errorString(), for a rate the line cannot take.
    bool setBaudRate(int rate);
    int baudRate() const { return m_baudRate; }

    // 0 holds everything back, unread.
    void arm(int length);
    int armedLength() const { return m_armedLength; }

    // What has arrived and not been taken, left where it is.
    const QByteArray &waitingInput() const { return m_waiting; }
    // The same with what the port holds unread.
    qint64 bytesWaiting() const { return m_waiting.size() + input().bytesAvailable(); }
    // Drops everything that has arrived and not been taken, what the device has received and
    // nobody read yet included. Bytes the line had not told of yet are told as arrived first.
    void discardInput();

    // The bytes are handed to the device at once, not when the event loop next runs, so that
    // they have left when this returns. False, with the reason in errorString(), when the line
    // is closed or refuses them.
    bool send(QByteArrayView bytes);

    // In Chinese, as the window shows it.
    QString errorString() const { return m_error; }

signals:
    // Bytes as they arrived, each byte once. taken: everything that waited, these bytes last,
    // when they made the armed number: a receive event. Empty otherwise.
    void arrived(const QByteArray &bytes, const QByteArray &taken);
    // Bytes that had arrived and were dropped untaken, by discardInput() or as the line closed.
    void discarded(const QByteArray &bytes);
    // A read or write error; the line stays open.
    void lineError(const QString &reason);
    // The device vanished (an adapter pulled, the other end of a pseudo-terminal closed); the
    // line has been closed.
    void deviceLost(const QString &reason);
    // The port was opened, did not open (openFailure() tells why), or was closed by close().
    void opened();
    void openRefused();
    void closed();

private:
    void readArrived();
    void dropWaiting();
    // Closes without telling: a lost device is told as lost.
    void shut();
    void handleError(Port::SerialPortError error);
    bool reject(const QString &why);
    bool refuseOpening(const OpenFailure &failure);
    // What the port last failed at, in Chinese.
    QString portReason() const;
    bool hungUp() const;
    // The port's device, or the connection to its device server.
    QIODevice &input();
    const QIODevice &input() const;
    bool connectToServer(const PortDevice &port);
    void serverConnected();
    void serverFailed(const QString &why);
    void serverClosed();

    Port m_port;
    std::unique_ptr<TcpConnection> m_server;
    bool m_serverConnected = false;
    QString m_device;
    QString m_portName;
    QString m_link;
    int m_baudRate = 9600;
    int m_armedLength = 0;
    QByteArray m_waiting;
    // While input is being discarded, what arrives is told but never taken.
    bool m_discarding = false;
    QString m_error;
    OpenFailure m_openFailure;
};

} // namespace serial
