// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmission.h"

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>

namespace sim {

// Puts bytes onto the line no faster than the baud rate carries them, so that a peer sees a
// reply arrive as it would from a real sensor: byte by byte, the last one a reply's length of
// character times after the first.
class PacedWriter : public QObject
{
    Q_OBJECT

public:
    PacedWriter(QIODevice *line, std::chrono::microseconds characterTime,
                QObject *parent = nullptr);

    // Queues the pieces after whatever is still going out; each waits for its pause first.
    void send(const Transmission &transmission);

signals:
    void pieceSent(const QByteArray &bytes);

private:
    using Clock = std::chrono::steady_clock;
    struct Byte
    {
        Clock::time_point due; // when the byte has fully crossed the line
        char value;
        bool endsPiece;
    };

    void writeDue();

    QIODevice *m_line;
    std::chrono::microseconds m_characterTime;
    std::deque<Byte> m_queue;
    QByteArray m_piece;
    QTimer m_timer;
};

} // namespace sim
