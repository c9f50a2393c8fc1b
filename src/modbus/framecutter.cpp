#include "framecutter.h"

#include "crc.h"
#include "framelength.h"

#include <algorithm>

namespace modbus {

FrameCutter::FrameCutter(std::chrono::microseconds silence, std::chrono::microseconds patience)
    : m_silence(silence), m_patience(std::max(silence, patience))
{}

QList<FrameCutter::Frame> FrameCutter::receive(QByteArrayView bytes, Clock::time_point at)
{
    QList<Frame> frames = close(at);
    if (bytes.isEmpty())
        return frames;
    if (m_held.isEmpty())
        m_heldAt = at;
    m_held += bytes;
    m_lastByte = at;
    cut(frames);
    return frames;
}

QList<FrameCutter::Frame> FrameCutter::close(Clock::time_point now)
{
    if (m_held.isEmpty() || now < deadline())
        return {};
    return flush();
}

QList<FrameCutter::Frame> FrameCutter::flush()
{
    // Every whole frame was cut as its bytes came: what is held is one piece.
    QList<Frame> frames;
    if (!m_held.isEmpty())
        take(m_held.size(), frames);
    return frames;
}

FrameCutter::Clock::time_point FrameCutter::deadline() const
{
    return m_lastByte + (mayGrowIntoFrame() ? m_patience : m_silence);
}

// The length of a whole frame with a good CRC that begins at offset, as a request or a reply.
std::optional<qsizetype> FrameCutter::wholeFrameAt(qsizetype offset) const
{
    return wholeFrameLength(QByteArrayView(m_held).sliced(offset));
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

void FrameCutter::cut(QList<Frame> &frames)
{
    while (!m_held.isEmpty()) {
        if (const auto length = wholeFrameAt(0)) {
            take(*length, frames);
            continue;
        }
        // Bytes that begin no whole frame end where one begins.
        qsizetype next = 1;
        while (next < m_held.size() && !wholeFrameAt(next))
            ++next;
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
