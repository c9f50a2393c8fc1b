#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>

// One Modbus RTU request: station, function, register high/low, count or value high/low,
// then the CRC with its low-order byte first, as Modbus RTU sends it.
using RequestFrame = std::array<std::uint8_t, 8>;

// The two bytes of a CRC-16/MODBUS. HiByte is the CRC's low-order byte and goes out first;
// LoByte is the high-order byte and goes out second.
struct CrcBytes
{
    std::uint8_t HiByte = 0xFF;
    std::uint8_t LoByte = 0xFF;
};

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF) over cmdstring[0..j];
// with j below 0 no byte is covered.
CrcBytes Crc16(QByteArrayView cmdstring, int j);

// Bytes 0 to 5 of the request with its CRC in bytes 6 and 7.
RequestFrame sealedFrame(const std::array<std::uint8_t, 6> &head);

QByteArrayView frameBytes(const RequestFrame &frame);
