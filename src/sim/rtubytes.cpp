/*
 * Builds and checks Modbus RTU frames at byte level: replies are composed as plain bytes and then
 * sealed with their CRC, and received ones are checked against the same CRC order and read through
 * unsigned accessors.
 */
#include "rtubytes.h"

#include "modbus/frame.h"

QByteArray sealed(QByteArray bytes)
{
    const CrcBytes crc = Crc16(bytes, int(bytes.size()) - 1);
    bytes.append(char(crc.HiByte));
    bytes.append(char(crc.LoByte));
    return bytes;
}

bool crcValid(QByteArrayView frame)
{
    if (frame.size() < 3)
        return false;
    const CrcBytes crc = Crc16(frame, int(frame.size()) - 3);
    return byteAt(frame, frame.size() - 2) == crc.HiByte &&
           byteAt(frame, frame.size() - 1) == crc.LoByte;
}

QByteArray exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code)
{
    // The high bit marks an exception: function 0x03 is answered as 0x83.
    const char body[] = {char(station), char(function | 0x80), char(code)};
    return sealed(QByteArray(body, sizeof body));
}

std::uint8_t byteAt(QByteArrayView bytes, qsizetype i)
{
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
