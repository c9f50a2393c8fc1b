// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QIODevice>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

namespace sim {

// The sensor's line behind a Modbus TCP gateway, as a sequential device: each transaction a
// client sends is read here as the RTU frame it stands for (the unit id as the station, a CRC
// added), and the RTU reply written here goes back to the client of the latest transaction as
// Modbus TCP, with that transaction's id and without its CRC. A reply whose CRC fails is not
// passed on; a transaction no sensor answers gets no reply, as on the line. One transaction is
// served at a time: a newer one, from any client, takes the place of one still unanswered.
class ModbusTcpServer : public QIODevice
{
    Q_OBJECT

public:
    explicit ModbusTcpServer(QObject *parent = nullptr);

    // Listens, and opens the device; false with the reason in errorString().
    bool listen(const QHostAddress &address, quint16 port);
    // modbus-tcp://HOST:PORT, the port the system gave if 0 was asked for.
    QString url() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_request.size() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void accept();
    void receive(QTcpSocket *client);

    QTcpServer m_server;
    QByteArray m_request; // the RTU frame of the latest transaction, not yet read
    QPointer<QTcpSocket> m_client;
    QByteArray m_header; // the latest transaction's id and protocol
    QByteArray m_reply;  // what was written of the RTU reply so far
};

} // namespace sim
