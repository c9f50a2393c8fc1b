// SPDX-License-Identifier: GPL-3.0-or-later
#include "framecutter.h"

#include "crc.h"
#include "framelength.h"

#include <algorithm>

namespace modbus {

FrameCutter::FrameCutter(std::chrono::microseconds silence, std::chrono::microseconds patience,
                         std::chrono::microseconds rejoin)
    : m_silence(silence), m_patience(std::max(silence, patience)),
      m_rejoin(std::max(m_patience, rejoin))
{}

QList<FrameCutter::Frame> FrameCutter::receive(QByteArrayView bytes, Clock::time_point at)
{
    QList<Frame> frames = close(at);
    if (bytes.isEmpty())
        return frames;
    if (m_held.isEmpty())
        m_heldAt = at;
    if (m_paused > 0 && m_paused == m_held.size())
        m_resumedAt = at;
    m_held += bytes;
    m_lastByte = at;
    cut(frames);
    return frames;
}

QList<FrameCutter::Frame> FrameCutter::close(Clock::time_point now)
{
    QList<Frame> frames;
    while (!m_held.isEmpty() && now >= deadline()) {
        if (m_paused > 0) {
            giveUpPaused(frames);
            cut(frames);
        } else if (mayGrowIntoFrame()) {
            // A pause past patience need not end the frame: an adapter's latency timer set
            // longer than its default, or a listener that did not read for a while, makes one.
            m_paused = m_held.size();
            m_pausedUntil = m_lastByte + m_rejoin;
        } else {
            take(m_held.size(), frames);
        }
    }
    return frames;
}

QList<FrameCutter::Frame> FrameCutter::flush()
{
    // Every whole frame was cut as its bytes came: what is held is one piece, or two where a
    // pause fell between them.
    QList<Frame> frames;
    if (m_paused > 0)
        giveUpPaused(frames);
    if (!m_held.isEmpty())
        take(m_held.size(), frames);
    return frames;
}

FrameCutter::Clock::time_point FrameCutter::deadline() const
{
    if (m_paused > 0)
        return m_pausedUntil;
    return m_lastByte + (mayGrowIntoFrame() ? m_patience : m_silence);
}

// The length of a whole frame with a good CRC that begins at offset, as a request or a reply.
std::optional<qsizetype> FrameCutter::wholeFrameAt(qsizetype offset) const
{
    return wholeFrameLength(QByteArrayView(m_held).sliced(offset));
}

// Where the first whole frame at or after offset begins; the size held when none does.
qsizetype FrameCutter::nextFrameFrom(qsizetype offset) const
{
    while (offset < m_held.size() && !wholeFrameAt(offset))
        ++offset;
    return offset;
}

// Whether the held bytes are the start of a frame whose length is not yet known or not reached.
bool FrameCutter::mayGrowIntoFrame() const
{
    if (m_held.size() < 2)
        return true;
    if (!knownFunction(std::uint8_t(m_held[1])))
        return false;
    const auto reply = replyLength(m_held);
    const auto request = requestLength(m_held);
    return !reply || m_held.size() < *reply || (request && m_held.size() < *request);
}

// After a pause beyond patience, the bytes that follow a piece belong to it only where together
// they make the whole frame its first bytes announce; a frame of their own, or bytes too many to
// complete it, give the piece up at once. False while that frame may still come, in more pieces
// as well, until the piece's time runs out.
bool FrameCutter::resume(QList<Frame> &frames)
{
    if (wholeFrameAt(0)) {
        m_paused = 0;
        return true;
    }
    if (mayGrowIntoFrame() && nextFrameFrom(m_paused) == m_held.size())
        return false;
    giveUpPaused(frames);
    return true;
}

void FrameCutter::giveUpPaused(QList<Frame> &frames)
{
    take(m_paused, frames);
    m_heldAt = m_resumedAt;
    m_paused = 0;
}

void FrameCutter::cut(QList<Frame> &frames)
{
    if (m_paused > 0 && !resume(frames))
        return;
    while (!m_held.isEmpty()) {
        if (const auto length = wholeFrameAt(0)) {
            take(*length, frames);
            continue;
        }
        // Bytes that begin no whole frame end where one begins.
        const qsizetype next = nextFrameFrom(1);
        if (next < m_held.size()) {
            take(next, frames);
            continue;
        }
        // No frame is longer: what lies before the last frame's length cannot belong to one.
        if (m_held.size() > LongestFrame)
            take(m_held.size() - LongestFrame, frames);
        return;
    }
}

void FrameCutter::take(qsizetype n, QList<Frame> &frames)
{
    frames.append({m_heldAt, m_held.first(n)});
    m_held.remove(0, n);
    m_heldAt = m_lastByte;
}

} // namespace modbus
