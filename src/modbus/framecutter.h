// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <chrono>
#include <optional>

namespace modbus {

// Cuts the bytes a listener overhears on a bus into frames. A frame ends where the line falls
// silent for the silent interval; where a USB adapter blurs the timing, joining frames into one
// delivery or splitting one across a pause, the lengths the first bytes tell and the CRC find
// the frames instead. Bytes that make no whole frame come out as a piece of their own, so that
// everything heard comes out once, in order. Time is passed in, so the cutting can be tested
// and fuzzed without a line.
class FrameCutter
{
public:
    using Clock = std::chrono::steady_clock;

    struct Frame
    {
        Clock::time_point at; // when the delivery with its first byte arrived
        QByteArray bytes;
    };

    // patience: how long the line may pause inside a frame whose length is known and not yet
    // reached, as a USB adapter's latency timer makes it; at least the silent interval.
    // rejoin: how long after its last byte a piece that a longer pause left waits for bytes
    // that complete, with it, the frame its first bytes announce; at least the patience.
    FrameCutter(std::chrono::microseconds silence, std::chrono::microseconds patience,
                std::chrono::microseconds rejoin);

    // Bytes that arrived at `at`, and the frames that are complete with them. A silence since
    // the last bytes first ends what was held.
    QList<Frame> receive(QByteArrayView bytes, Clock::time_point at);

    // What the silence up to `now` ends.
    QList<Frame> close(Clock::time_point now);

    // Everything held, as when listening ends.
    QList<Frame> flush();

    bool holding() const { return !m_held.isEmpty(); }
    // When what is held ends unless more bytes arrive.
    Clock::time_point deadline() const;

private:
    std::optional<qsizetype> wholeFrameAt(qsizetype offset) const;
    qsizetype nextFrameFrom(qsizetype offset) const;
    bool mayGrowIntoFrame() const;
    bool resume(QList<Frame> &frames);
    void giveUpPaused(QList<Frame> &frames);
    void cut(QList<Frame> &frames);
    void take(qsizetype n, QList<Frame> &frames);

    std::chrono::microseconds m_silence;
    std::chrono::microseconds m_patience;
    std::chrono::microseconds m_rejoin;
    QByteArray m_held;
    Clock::time_point m_heldAt;
    Clock::time_point m_lastByte;
    // The first m_paused bytes held are a piece that a pause beyond patience left, waiting until
    // m_pausedUntil; the bytes after them began arriving at m_resumedAt.
    qsizetype m_paused = 0;
    Clock::time_point m_pausedUntil;
    Clock::time_point m_resumedAt;
};

} // namespace modbus
