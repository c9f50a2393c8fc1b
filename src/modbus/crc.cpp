// SPDX-License-Identifier: GPL-3.0-or-later
#include "crc.h"

#include <array>
#include <string_view>

namespace modbus {

namespace {

// The CRC of each byte value on its own, worked out bit by bit once: a byte then costs one
// lookup instead of eight shifts. The check value below pins it to the bitwise definition.
constexpr std::array<std::uint16_t, 256> kTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        auto crc = static_cast<std::uint16_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        table[byte] = crc;
    }
    return table;
}();

constexpr std::uint16_t crcOf(std::string_view bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^
                                         kTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF]);
    return crc;
}

// The published check value of CRC-16/MODBUS.
static_assert(crcOf("123456789") == 0x4B37);

} // namespace

std::uint16_t crc16(QByteArrayView bytes)
{
    return crcOf(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

QByteArray sealed(QByteArray bytes)
{
    const std::uint16_t crc = crc16(bytes);
    bytes.append(char(crc & 0xFF));
    bytes.append(char(crc >> 8));
    return bytes;
}

bool crcValid(QByteArrayView frame)
{
    if (frame.size() < 3)
        return false;
    return carriedCrc(frame) == crc16(frame.first(frame.size() - 2));
}

std::uint16_t carriedCrc(QByteArrayView frame)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(frame[frame.size() - 2]) |
                                      static_cast<std::uint8_t>(frame[frame.size() - 1]) << 8);
}

} // namespace modbus
