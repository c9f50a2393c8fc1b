// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "registermap.h"
#include "scales.h"

#include <cstdint>

// What the sensor reports in its measurement registers, in the units it stands for.
namespace sensor {

// Moisture and temperature are read together, from the moisture register on.
inline constexpr int ReadingRegisters = 2;
static_assert(TemperatureRegister == MoistureRegister + 1);

struct Reading
{
    double moisturePercent;
    double temperatureCelsius;
};

constexpr double moisturePercentOf(std::uint16_t raw)
{
    return raw / HundredthsPerUnit;
}

constexpr double temperatureCelsiusOf(std::uint16_t raw)
{
    return signedHundredths(raw) / HundredthsPerUnit;
}

constexpr double resistanceOhmOf(std::uint16_t raw)
{
    return raw / HundredthsPerUnit;
}

constexpr Reading readingOf(std::uint16_t moisture, std::uint16_t temperature)
{
    return {moisturePercentOf(moisture), temperatureCelsiusOf(temperature)};
}

} // namespace sensor
