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
    FrameCutter(std::chrono::microseconds silence, std::chrono::microseconds patience);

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
    bool mayGrowIntoFrame() const;
    void cut(QList<Frame> &frames);
    void take(qsizetype n, QList<Frame> &frames);

    std::chrono::microseconds m_silence;
    std::chrono::microseconds m_patience;
    QByteArray m_held;
    Clock::time_point m_heldAt;
    Clock::time_point m_lastByte;
};

} // namespace modbus
