// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the numbers in the sensor's registers stand for.
namespace sensor {

// Moisture: hundredths of a percent, unsigned. Resistance: hundredths of an ohm, unsigned.
inline constexpr double HundredthsPerUnit = 100;

// Temperature, in hundredths of a degree Celsius. The sensor never reports above 300.00, so a
// register above 30000 holds a value below zero in two's complement.
constexpr int signedHundredths(std::uint16_t raw)
{
    return raw > 30000 ? int(raw) - 65536 : int(raw);
}

// The moisture scale (parameter 0) and the temperature slope LA (parameter 4): ten-thousandths,
// so 10000 is a factor of 1.
inline constexpr double FactorScale = 10000;

// The temperature offset OF (parameter 5): hundredths of an ohm above 5000, so 5000 is 0 ohm.
inline constexpr double OffsetZero = 5000;

} // namespace sensor
