// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtubytes.h"

#include "crc.h"

namespace modbus {

QByteArray exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code)
{
    // The function is passed as it was requested: 3 goes out as 0x83, and a flag already set stays
    // set.
    const char body[] = {char(station), char(function | ExceptionFlag), char(code)};
    return sealed(QByteArray(body, sizeof body));
}

std::uint8_t byteAt(QByteArrayView bytes, qsizetype i)
{
    // Without the cast a signed char would turn 0xFF into -1 and upset comparisons and shifts.
    return static_cast<std::uint8_t>(bytes[i]);
}

std::uint16_t wordAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<std::uint16_t>(byteAt(bytes, i) << 8 | byteAt(bytes, i + 1));
}

void appendWord(QByteArray &bytes, std::uint16_t word)
{
    bytes.append(char(word >> 8));
    bytes.append(char(word & 0xFF));
}

std::uint16_t replyRegister(QByteArrayView reply, int k)
{
    // Three bytes precede the data, so register 0 starts at byte 3 and register 1 at byte 5.
    return wordAt(reply, 3 + 2 * qsizetype(k));
}

} // namespace modbus
