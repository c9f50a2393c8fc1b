#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Standard Modbus exception codes.
enum class ModbusException : std::uint8_t
{
    IllegalFunction = 0x01,
    IllegalDataAddress = 0x02,
    IllegalDataValue = 0x03,
    ServerDeviceFailure = 0x04
};

// The bytes followed by their CRC-16, low-order byte first, ready for the line.
QByteArray sealed(QByteArray bytes);

// Whether the last two bytes are the CRC of the bytes before them.
bool crcValid(QByteArrayView frame);

QByteArray exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code);

std::uint8_t byteAt(QByteArrayView bytes, qsizetype i);

// The big-endian 16-bit number at bytes i and i + 1.
std::uint16_t wordAt(QByteArrayView bytes, qsizetype i);

void appendWord(QByteArray &bytes, std::uint16_t word);
