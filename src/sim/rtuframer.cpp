// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtuframer.h"

#include <utility>

namespace sim {

std::optional<QByteArray> RtuFramer::receive(QByteArrayView bytes, Clock::time_point at)
{
    // The old frame is closed before m_lastByte moves to the new arrival; otherwise the silence
    // just ended could no longer be measured.
    std::optional<QByteArray> ended = close(at);
    m_frame += bytes;
    m_lastByte = at;
    return ended;
}

std::optional<QByteArray> RtuFramer::close(Clock::time_point now)
{
    if (!receiving() || now < deadline())
        return std::nullopt;
    return std::exchange(m_frame, {});
}

} // namespace sim
