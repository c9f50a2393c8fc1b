/*
 * Builds the eight-byte request by copying the six given bytes and appending their CRC.
 */
#include "frame.h"

#include <algorithm>

CrcBytes Crc16(QByteArrayView cmdstring, int j)
{
    std::uint16_t crc = 0xFFFF;
    // j is an inclusive index, cut to the last byte present; empty input leaves the CRC at 0xFFFF.
    const qsizetype last = std::min<qsizetype>(j, cmdstring.size() - 1);
    for (qsizetype i = 0; i <= last; ++i) {
        crc ^= static_cast<std::uint8_t>(cmdstring[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
    return {static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)};
}

// The view borrows the frame's bytes, so the frame must outlive it.
QByteArrayView frameBytes(const RequestFrame &frame)
{
    return QByteArrayView(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}

RequestFrame sealedFrame(const std::array<std::uint8_t, 6> &head)
{
    RequestFrame frame{};
    std::copy(head.begin(), head.end(), frame.begin());
    const CrcBytes crc = Crc16(frameBytes(frame), 5);
    frame[6] = crc.HiByte;
    frame[7] = crc.LoByte;
    return frame;
}
