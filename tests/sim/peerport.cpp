// SPDX-License-Identifier: GPL-3.0-or-later
#include "peerport.h"

PeerPort::PeerPort(const QString &path) : m_port(path)
{
    QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] {
        const QByteArray bytes = m_port.readAll();
        if (bytes.isEmpty())
            return;
        // Counted from send(). The first time is set just while it is still -1; later bytes move
        // the last.
        m_lastByteMs = m_sent.elapsed();
        if (m_firstByteMs < 0)
            m_firstByteMs = m_lastByteMs;
        m_received += bytes;
    });
    m_port.setBaudRate(9600);
    m_port.open(QIODevice::ReadWrite);
    m_sent.start();
}

void PeerPort::send(const QByteArray &request)
{
    // Set before writing, so that reply() leaves out everything that had arrived by then.
    m_mark = m_received.size();
    m_firstByteMs = m_lastByteMs = -1;
    m_sent.start();
    m_port.write(request);
}
