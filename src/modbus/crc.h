// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace modbus {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
std::uint16_t crc16(QByteArrayView bytes);

// The bytes followed by their CRC, low-order byte first as Modbus RTU sends it.
QByteArray sealed(QByteArray bytes);

// Whether the last two bytes are the CRC of the bytes before them.
bool crcValid(QByteArrayView frame);

// The CRC a frame carries in its last two bytes; the frame has at least three.
std::uint16_t carriedCrc(QByteArrayView frame);

} // namespace modbus
