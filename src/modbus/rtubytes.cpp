#include "rtubytes.h"

#include "crc.h"

namespace modbus {

QByteArray exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code)
{
    const char body[] = {char(station), char(function | ExceptionFlag), char(code)};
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

std::uint16_t replyRegister(QByteArrayView reply, int k)
{
    return wordAt(reply, 3 + 2 * qsizetype(k));
}

const char *exceptionName(std::uint8_t code)
{
    switch (code) {
    case 0x01:
        return "illegal function";
    case 0x02:
        return "illegal data address";
    case 0x03:
        return "illegal data value";
    case 0x04:
        return "server device failure";
    case 0x05:
        return "acknowledge";
    case 0x06:
        return "server device busy";
    case 0x08:
        return "memory parity error";
    case 0x0A:
        return "gateway path unavailable";
    case 0x0B:
        return "gateway target device failed to respond";
    default:
        return nullptr;
    }
}

} // namespace modbus
