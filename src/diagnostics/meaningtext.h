#pragma once

#include "modbus/request.h"
#include "verdict.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace diagnostics {

// What the traffic means in the sensor's own terms, in the window's language.

// "水分量程缩放系数" for parameter 0 to 6.
QString parameterName(int parameter);
// "0.00 Ω": the engineering value of parameter 0 to 6 with its unit.
QString parameterEngineeringText(int parameter, std::uint16_t raw);

// "读 站1 寄存器0–1（水分、温度）".
QString requestMeaning(const modbus::RequestFrame &request);

// What a reply with this verdict tells from the bytes it holds: "水分 33.33 %，温度 22.34 ℃", a
// confirmed write or the mismatch of its echo, an address. Empty when it tells nothing.
QString replyMeaning(const modbus::RequestFrame &request, QByteArrayView reply, Verdict verdict);

// "从站设备故障" for code 4.
QString exceptionText(std::uint8_t code);

} // namespace diagnostics
