// SPDX-License-Identifier: GPL-3.0-or-later
#include "request.h"

#include "crc.h"
#include "rtubytes.h"

#include <algorithm>

namespace modbus {

QByteArrayView frameBytes(const RequestFrame &frame)
{
    // The view points into the frame and copies nothing, so it must not outlive the frame; a
    // temporary is fine only within the same expression.
    return QByteArrayView(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}

std::optional<RequestFrame> requestFrameOf(QByteArrayView bytes)
{
    if (bytes.size() != RequestLength)
        return std::nullopt;
    RequestFrame frame{};
    // Plain char may be signed; the cast keeps the bit pattern, so a char of -1 becomes 0xFF.
    std::transform(bytes.begin(), bytes.end(), frame.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return frame;
}

RequestFrame sealedFrame(const RequestHead &head)
{
    RequestFrame frame{};
    std::copy(head.begin(), head.end(), frame.begin());
    // The view spans all eight bytes, but only the six of the head may enter the CRC, as the last
    // two are still zero here. They are then filled low-order byte first, the reverse of the words
    // in the head.
    const std::uint16_t crc = crc16(frameBytes(frame).first(std::tuple_size_v<RequestHead>));
    frame[6] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[7] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

namespace {

RequestHead head(std::uint8_t station, std::uint8_t function, std::uint16_t address,
                 std::uint16_t word)
{
    // Both words go high-order byte first: a count of 300, 0x012C, becomes 01 2C.
    return {station,
            function,
            static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word & 0xFF)};
}

} // namespace

RequestHead readRegistersHead(std::uint8_t station, std::uint16_t first, std::uint16_t count)
{
    return head(station, ReadHoldingRegisters, first, count);
}

RequestHead writeRegisterHead(std::uint8_t station, std::uint16_t address, std::uint16_t value)
{
    return head(station, WriteSingleRegister, address, value);
}

} // namespace modbus
