#include "request.h"

#include "crc.h"

#include <algorithm>

QByteArrayView frameBytes(const RequestFrame &frame)
{
    return QByteArrayView(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}

RequestFrame sealedFrame(const RequestHead &head)
{
    RequestFrame frame{};
    std::copy(head.begin(), head.end(), frame.begin());
    const std::uint16_t crc = crc16(frameBytes(frame).first(head.size()));
    frame[6] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[7] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}
