// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>

namespace modbus {

// A Modbus RTU request of eight bytes: station, function, register high and low, count or value
// high and low, then the CRC. The head is the six bytes before the CRC.
using RequestHead = std::array<std::uint8_t, 6>;
using RequestFrame = std::array<std::uint8_t, 8>;
inline constexpr qsizetype RequestLength = std::tuple_size_v<RequestFrame>;

// The head with its CRC in bytes 6 (low-order byte) and 7.
RequestFrame sealedFrame(const RequestHead &head);

QByteArrayView frameBytes(const RequestFrame &frame);

// Eight bytes as a request frame; nothing for any other number of bytes.
std::optional<RequestFrame> requestFrameOf(QByteArrayView bytes);

// Heads of the two requests the sensor speaks: a read of count holding registers from first,
// and a write of one register.
RequestHead readRegistersHead(std::uint8_t station, std::uint16_t first, std::uint16_t count);
RequestHead writeRegisterHead(std::uint8_t station, std::uint16_t address, std::uint16_t value);

} // namespace modbus
