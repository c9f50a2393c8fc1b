// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <optional>

namespace modbus {

// How long a Modbus RTU frame is, told by its first bytes: what a receiver needs where the line's
// silences cannot be trusted to end frames. Known are the reads (functions 1 to 4: a request of
// 8 bytes, a reply of 5 plus its byte count), the single writes (5 and 6: 8 bytes both ways,
// the reply being the echo) and the exception replies (5 bytes).

// The longest frame Modbus RTU allows.
inline constexpr qsizetype LongestFrame = 256;
inline constexpr qsizetype ExceptionReplyLength = 5;

// Nothing until the bytes that tell are in, nor for a function not known here.
std::optional<qsizetype> requestLength(QByteArrayView head);
std::optional<qsizetype> replyLength(QByteArrayView head);

// The length of the whole frame with a good CRC that the bytes begin with, read as a request or
// as a reply; nothing when they begin none.
std::optional<qsizetype> wholeFrameLength(QByteArrayView bytes);

// Whether a reply's function byte, the exception flag aside, is one whose lengths are known.
bool knownFunction(std::uint8_t function);

// Write single coil (5) or single register (6): requests whose normal reply is their echo.
bool isSingleWrite(std::uint8_t function);

} // namespace modbus
