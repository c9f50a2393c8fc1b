// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>
#include <optional>

namespace sim {

// Cuts the byte stream of the line into frames the way an RTU slave does: a frame ends when
// the line has been silent for the silent interval. Time is passed in, so the cutting can be
// tested without a line.
class RtuFramer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit RtuFramer(std::chrono::microseconds silence) : m_silence(silence) {}

    // Bytes that arrived at `at`. When the line was silent long enough before them, the frame
    // that was being received has ended, and is returned; the bytes begin the next one.
    std::optional<QByteArray> receive(QByteArrayView bytes, Clock::time_point at);

    // The frame being received, once the line has been silent long enough at `now`.
    std::optional<QByteArray> close(Clock::time_point now);

    bool receiving() const { return !m_frame.isEmpty(); }

    // When the frame being received ends unless more bytes arrive.
    Clock::time_point deadline() const { return m_lastByte + m_silence; }

private:
    std::chrono::microseconds m_silence;
    QByteArray m_frame;
    Clock::time_point m_lastByte;
};

} // namespace sim
