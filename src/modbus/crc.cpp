#include "crc.h"

namespace modbus {

std::uint16_t crc16(QByteArrayView bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
    return crc;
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
