// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QIODevice>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

namespace sim {

// The sensor's line as a serial device server shares it over TCP, as a sequential device: every
// connection is a station on one bus. What a connection sends is read here, as the sensor hears
// it, and reaches every other connection too, as the other stations on a bus hear it; what is
// written here reaches every connection.
class TcpBus : public QIODevice
{
    Q_OBJECT

public:
    explicit TcpBus(QObject *parent = nullptr);

    // Listens, and opens the device; false with the reason in errorString().
    bool listen(const QHostAddress &address, quint16 port);
    // tcp://HOST:PORT, the port the system gave if 0 was asked for.
    QString url() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void accept();

    QTcpServer m_server;
    QList<QTcpSocket *> m_stations;
};

} // namespace sim
