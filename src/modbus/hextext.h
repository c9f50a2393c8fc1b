// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/request.h"

#include <QByteArrayView>
#include <QString>

namespace modbus {

// How a request's bytes become text: every byte as two digits, or the short form that writes
// 0x0A..0x0F as a single letter (parameter and resistance reads use it).
enum class Rendering
{
    TwoDigit,
    Short
};

QString twoDigitHex(std::uint8_t byte);
QString shortHex(std::uint8_t byte);

// Each rendered byte followed by one blank, so the text ends with a blank.
QString requestText(const RequestFrame &frame, Rendering rendering);

// Each byte preceded by one blank, so the text starts with a blank; no bytes give "".
QString replyText(QByteArrayView bytes);

// Bytes as a person reads them off a bus monitor, one blank between them: "01 03 04 0F A0".
QString hexText(QByteArrayView bytes);

// A CRC as the line carries it, low-order byte first, so that it reads like the bytes around it:
// "B9 27" for 0x27B9. Every program shows a CRC so.
QString crcText(std::uint16_t crc);

} // namespace modbus
