// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame.h"
#include "sensor/parameters.h"

#include <QString>
#include <cstdint>

// What a frame means, in words: the Chinese source texts, or the installed translation's. The
// window's diagnostics, the service report and the command line all say a frame this way.
namespace meaning {

// "水分量程缩放系数", in English "moisture scale factor": as it reads within a sentence.
QString parameterName(sensor::Parameter p);
// "Moisture scale factor": the name standing alone as a label, a table's cell.
QString parameterLabel(sensor::Parameter p);
// "1.0000", "0.00 Ω": what a parameter's register value stands for, with its unit.
QString parameterValueText(sensor::Parameter p, std::uint16_t raw);
// A number in a parameter's unit, "0.47" as "0.47 Ω". The sensor model's unit names ("ohm")
// are for scripts; people read the symbols.
QString withUnit(sensor::Parameter p, const QString &number);
// "100.50 Ω": a resistance to the hundredth of an ohm the sensor resolves.
QString resistanceText(double ohm);
// A reading's values to the hundredth the sensor resolves: "33.33 %", "22.34 ℃".
QString moistureText(double percent);
QString temperatureText(double celsius);
// "水分 33.33 %", "温度 22.34 ℃": a reading's value with what it is, as a frame's meaning and the
// command line's rows say it.
QString moistureReading(double percent);
QString temperatureReading(double celsius);

// "读 站1 寄存器0–1（水分、温度）".
QString describe(const Request &request);
// "水分 33.33 %，温度 22.34 ℃", a confirmed write or the mismatch of its echo, an address, an
// exception. Empty when it tells nothing.
QString describe(const Reply &reply);

} // namespace meaning
