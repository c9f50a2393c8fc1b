// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcpbus.h"

#include "tcplisten.h"

#include <QTcpSocket>

namespace sim {

TcpBus::TcpBus(QObject *parent) : QIODevice(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpBus::accept);
}

bool TcpBus::listen(const QHostAddress &address, quint16 port)
{
    if (const auto failure = listenFailure(m_server, address, port)) {
        setErrorString(*failure);
        return false;
    }
    // The device opens only once the server listens, so a failure leaves it closed. Unbuffered,
    // reads go straight to readData(), which does the relaying.
    return open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

QString TcpBus::url() const
{
    return serverUrl(m_server, QLatin1StringView("tcp"));
}

void TcpBus::accept()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *station = m_server.nextPendingConnection()) {
        station->setParent(this);
        // Bytes go out as they are paced, each at its time, not gathered up.
        station->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(station, &QTcpSocket::readyRead, this, &QIODevice::readyRead);
        connect(station, &QTcpSocket::disconnected, this, [this, station] {
            // The socket leaves the list before it is deleted, so no later read or write reaches
            // it.
            m_stations.removeOne(station);
            station->deleteLater();
        });
        m_stations.append(station);
    }
}

qint64 TcpBus::readData(char *data, qint64 maxSize)
{
    // Each call serves the first connection that has bytes; the others keep theirs for the next
    // call.
    for (QTcpSocket *station : std::as_const(m_stations)) {
        const qint64 n = station->read(data, maxSize);
        if (n <= 0)
            continue;
        for (QTcpSocket *other : std::as_const(m_stations))
            if (other != station)
                other->write(data, n);
        return n;
    }
    return 0;
}

qint64 TcpBus::writeData(const char *data, qint64 size)
{
    for (QTcpSocket *station : std::as_const(m_stations))
        station->write(data, size);
    // The bus takes all bytes whether or not anyone is connected, as a wire would.
    return size;
}

} // namespace sim
