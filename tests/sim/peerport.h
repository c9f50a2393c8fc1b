// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QString>

// The master's end of the line, opened as the tool opens a port. It keeps everything that
// arrives, and tells apart the reply to the last request and when it came.
class PeerPort
{
public:
    explicit PeerPort(const QString &path);

    bool isOpen() const { return m_port.isOpen(); }

    void send(const QByteArray &request);
    QByteArray received() const { return m_received; }
    // What arrived since the last request.
    QByteArray reply() const { return m_received.mid(m_mark); }
    // From the last request to the first byte of its reply, and from that byte to the last.
    qint64 latencyMs() const { return m_firstByteMs; }
    qint64 spreadMs() const { return m_lastByteMs - m_firstByteMs; }

private:
    QSerialPort m_port;
    QByteArray m_received;
    qsizetype m_mark = 0;
    QElapsedTimer m_sent;
    qint64 m_firstByteMs = -1;
    qint64 m_lastByteMs = -1;
};
