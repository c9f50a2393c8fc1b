// SPDX-License-Identifier: GPL-3.0-or-later
#include "pacedwriter.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace sim {

// Turns a transmission into a queue of bytes, each with the moment it is due, and lets one
// single-shot timer drain it. send fills the queue and calls writeDue, which writes what has come
// due, reports finished pieces and rearms the timer while bytes remain.
PacedWriter::PacedWriter(QIODevice *line, std::chrono::microseconds characterTime, QObject *parent)
    : QObject(parent), m_line(line), m_characterTime(characterTime)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PacedWriter::writeDue);
}

void PacedWriter::send(const Transmission &transmission)
{
    Clock::time_point at = Clock::now();
    if (!m_queue.empty())
        at = std::max(at, m_queue.back().due);
    for (const Piece &piece : transmission) {
        at += piece.pause;
        for (qsizetype i = 0; i < piece.bytes.size(); ++i) {
            // A byte is due when its character time has passed, not when it starts: at 1 ms a
            // character, two bytes after a 5 ms pause are due at 6 and 7 ms.
            at += m_characterTime;
            m_queue.push_back({at, piece.bytes[i], i == piece.bytes.size() - 1});
        }
    }
    writeDue();
}

void PacedWriter::writeDue()
{
    const Clock::time_point now = Clock::now();
    QByteArray due;
    QList<QByteArray> finished;
    while (!m_queue.empty() && m_queue.front().due <= now) {
        due += m_queue.front().value;
        m_piece += m_queue.front().value;
        if (m_queue.front().endsPiece)
            finished.append(std::exchange(m_piece, {}));
        m_queue.pop_front();
    }
    if (!due.isEmpty())
        m_line->write(due);
    for (const QByteArray &piece : std::as_const(finished))
        emit pieceSent(piece);
    // Rounded up, since a timer that fired early would find the byte not yet due.
    if (!m_queue.empty())
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_queue.front().due - now));
}

} // namespace sim
