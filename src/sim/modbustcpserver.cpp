// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbustcpserver.h"

#include "modbus/crc.h"
#include "modbus/framelength.h"
#include "modbus/rtubytes.h"
#include "modbus/tcpframe.h"
#include "tcplisten.h"

#include <QTcpSocket>
#include <cstring>

namespace sim {

using modbus::TcpHeaderLength;

// Carries Modbus TCP transactions to the sensors as RTU frames and brings the replies back.
// receive cuts whole frames out of a client's stream, keeps the client and the first four header
// bytes, and offers the request through readData; writeData gathers reply bytes until a frame is
// complete and sends it to that client. The members hold a single transaction, so a new one
// overwrites the request, the client and any partial reply.
ModbusTcpServer::ModbusTcpServer(QObject *parent) : QIODevice(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ModbusTcpServer::accept);
}

bool ModbusTcpServer::listen(const QHostAddress &address, quint16 port)
{
    if (const auto failure = listenFailure(m_server, address, port)) {
        setErrorString(*failure);
        return false;
    }
    return open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

QString ModbusTcpServer::url() const
{
    return serverUrl(m_server, QLatin1StringView("modbus-tcp"));
}

void ModbusTcpServer::accept()
{
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        client->setParent(this);
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { receive(client); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

void ModbusTcpServer::receive(QTcpSocket *client)
{
    bool arrived = false;
    while (client->bytesAvailable() >= TcpHeaderLength) {
        // Only peeked at: while the body is incomplete the header must stay in the socket for the
        // next readyRead.
        const QByteArray header = client->peek(TcpHeaderLength);
        const int length = modbus::wordAt(header, 4);
        // Not Modbus TCP, or a frame no PDU fits: there is no telling where the next one begins.
        if (modbus::wordAt(header, 2) != 0 || length < 2 || length > modbus::TcpLongestLength) {
            client->abort();
            return;
        }
        if (client->bytesAvailable() < TcpHeaderLength + length)
            return;
        const QByteArray frame = client->read(TcpHeaderLength + length);
        m_header = frame.first(4);
        m_client = client;
        m_request = modbus::sealed(frame.sliced(TcpHeaderLength));
        m_reply.clear();
        // Of several frames that arrived together only the last is kept, so one signal after the
        // loop is enough.
        arrived = true;
    }
    if (arrived)
        emit readyRead();
}

qint64 ModbusTcpServer::readData(char *data, qint64 maxSize)
{
    const qint64 n = std::min<qint64>(maxSize, m_request.size());
    std::memcpy(data, m_request.constData(), size_t(n));
    m_request.remove(0, n);
    return n;
}

qint64 ModbusTcpServer::writeData(const char *data, qint64 size)
{
    // A transaction is answered once; sensors that answer after the first go unheard.
    if (!m_client)
        return size;
    m_reply.append(data, size);
    // The reply may come in pieces, a byte at a time even; no length means too few bytes to tell
    // yet, or none that can be told.
    const auto length = modbus::replyLength(m_reply);
    if (m_reply.size() > modbus::LongestFrame)
        m_reply.clear();
    if (!length || m_reply.size() < *length)
        return size;
    const QByteArray frame = m_reply.first(*length);
    m_reply.remove(0, *length);
    if (!modbus::crcValid(frame))
        return size;
    QByteArray reply = m_header;
    // The length leaves out the CRC: a one-register reply of 7 RTU bytes gives 5.
    modbus::appendWord(reply, std::uint16_t(frame.size() - 2));
    reply += frame.first(frame.size() - 2);
    m_client->write(reply);
    m_client = nullptr;
    return size;
}

} // namespace sim
