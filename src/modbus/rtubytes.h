// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace modbus {

// The two functions the sensor speaks.
inline constexpr std::uint8_t ReadHoldingRegisters = 3;
inline constexpr std::uint8_t WriteSingleRegister = 6;

// The station addresses a slave on a Modbus line can have; 0 is the broadcast, above are
// reserved.
inline constexpr int LowestStation = 1;
inline constexpr int HighestStation = 247;

// Standard Modbus exception codes.
enum class ModbusException : std::uint8_t
{
    IllegalFunction = 0x01,
    IllegalDataAddress = 0x02,
    IllegalDataValue = 0x03,
    ServerDeviceFailure = 0x04
};

// A reply's function byte with this bit set marks an exception reply.
inline constexpr std::uint8_t ExceptionFlag = 0x80;

QByteArray exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code);

std::uint8_t byteAt(QByteArrayView bytes, qsizetype i);

// The big-endian 16-bit number at bytes i and i + 1.
std::uint16_t wordAt(QByteArrayView bytes, qsizetype i);

void appendWord(QByteArray &bytes, std::uint16_t word);

// Register k of a read reply, after its station, function and byte count; the reply holds it.
std::uint16_t replyRegister(QByteArrayView reply, int k);

} // namespace modbus
