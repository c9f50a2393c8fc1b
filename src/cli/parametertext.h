// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sensor/parameters.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace cli {

// The parameters in the command line's words.

// By name ("moisture-max") or number ("2").
std::optional<sensor::Parameter> parameterNamed(const QString &text);

// A register value as it is typed, a signed parameter's as a signed number: "-500".
QString registerText(sensor::Parameter p, std::uint16_t raw);
// The documented range: "register 1000 to 10000 = 10.00 to 100.00 %". What a register value
// stands for is meaning::parameterValueText.
QString rangeText(sensor::Parameter p);

} // namespace cli
