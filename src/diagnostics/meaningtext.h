// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meaning/frame.h"
#include "modbus/request.h"
#include "verdict.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// What the traffic means in the sensor's own terms, in the window's language.
namespace diagnostics {

// "水分量程缩放系数" for parameter 0 to 6.
QString parameterName(int parameter);
// "0.00 Ω": the engineering value of parameter 0 to 6 with its unit.
QString parameterEngineeringText(int parameter, std::uint16_t raw);
// "从站设备故障" for code 4.
QString exceptionText(std::uint8_t code);

// "读 站1 寄存器0–1（水分、温度）".
QString describe(const meaning::Request &request);
// "水分 33.33 %，温度 22.34 ℃", a confirmed write or the mismatch of its echo, an address, an
// exception. Empty when it tells nothing.
QString describe(const meaning::Reply &reply);

QString requestMeaning(const modbus::RequestFrame &request);
// What a reply with this verdict tells from the bytes it holds; only a good reply and an echo
// that differs tell anything.
QString replyMeaning(const modbus::RequestFrame &request, QByteArrayView reply, Verdict verdict);
// What bytes that no request awaited are, where they make one whole frame: a reply to the last
// request, an echo of it, a frame of another master. Empty otherwise.
QString strayMeaning(QByteArrayView bytes, const modbus::RequestFrame &lastRequest);

} // namespace diagnostics
