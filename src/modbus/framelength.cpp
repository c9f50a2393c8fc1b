// SPDX-License-Identifier: GPL-3.0-or-later
#include "framelength.h"

#include "crc.h"
#include "rtubytes.h"

namespace modbus {

namespace {

constexpr qsizetype kFixedLength = 8;

// Covers the two bit reads (1, 2) and the two register reads (3, 4), whose replies carry a byte
// count and so vary in length.
bool isRead(std::uint8_t function)
{
    return function >= 1 && function <= 4;
}

} // namespace

bool isSingleWrite(std::uint8_t function)
{
    return function == 5 || function == WriteSingleRegister;
}

bool knownFunction(std::uint8_t function)
{
    // The exception flag is masked off first, so 0x83 is judged as function 3 and an exception
    // reply counts as known.
    const std::uint8_t plain = function & ~ExceptionFlag;
    return isRead(plain) || isSingleWrite(plain);
}

std::optional<qsizetype> requestLength(QByteArrayView head)
{
    // A function byte with the exception flag set can only belong to a reply, so it gives no
    // request length.
    if (head.size() < 2 || !knownFunction(byteAt(head, 1)) || (byteAt(head, 1) & ExceptionFlag))
        return std::nullopt;
    return kFixedLength;
}

std::optional<qsizetype> replyLength(QByteArrayView head)
{
    if (head.size() < 2 || !knownFunction(byteAt(head, 1)))
        return std::nullopt;
    const std::uint8_t function = byteAt(head, 1);
    if (function & ExceptionFlag)
        return ExceptionReplyLength;
    if (isSingleWrite(function))
        return kFixedLength;
    // Only a read reply gets this far, and its length hangs on the third byte, so two bytes are
    // not enough.
    if (head.size() < 3)
        return std::nullopt;
    // Station, function, byte count, the data, the CRC.
    return 5 + qsizetype(byteAt(head, 2));
}

std::optional<qsizetype> wholeFrameLength(QByteArrayView bytes)
{
    // The same bytes can be read both ways, and the CRC decides. A read that starts 01 03 00 is 8
    // bytes as a request but 5 + 0 = 5 as a reply; the request reading is tried first.
    for (const auto length : {requestLength(bytes), replyLength(bytes)})
        if (length && bytes.size() >= *length && crcValid(bytes.first(*length)))
            return length;
    return std::nullopt;
}

} // namespace modbus
