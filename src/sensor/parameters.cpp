// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameters.h"

#include "scales.h"

#include <algorithm>
#include <cmath>

namespace sensor {

namespace {

constexpr float LargestTyped = 65535;

// Marks a title for lupdate, which takes it for QT_TRANSLATE_NOOP, without Qt.
#define HV_TRANSLATE_NOOP(context, text) (text)

// In the order of their numbers. The ranges are those printed beside the window's fields.
// clang-format off
constexpr ParameterInfo Parameters[] = {
    {Parameter::MoistureScale, "moisture-scale", HV_TRANSLATE_NOOP("sensor::Parameters", "水分量程缩放系数"), "", FactorScale, 0, false, 2000, 50000},
    {Parameter::MoistureOffset, "moisture-offset", HV_TRANSLATE_NOOP("sensor::Parameters", "水分偏移校准值"), "%", HundredthsPerUnit, 0, true, 1000, 64535},
    {Parameter::MoistureMax, "moisture-max", HV_TRANSLATE_NOOP("sensor::Parameters", "水分最大值"), "%", HundredthsPerUnit, 0, false, 1000, 10000},
    {Parameter::MoistureMin, "moisture-min", HV_TRANSLATE_NOOP("sensor::Parameters", "水分最小值"), "%", HundredthsPerUnit, 0, false, 0, 1000},
    {Parameter::TempSlope, "temp-slope", HV_TRANSLATE_NOOP("sensor::Parameters", "温度斜率LA"), "", FactorScale, 0, false, 5000, 15000},
    {Parameter::TempOffset, "temp-offset", HV_TRANSLATE_NOOP("sensor::Parameters", "温度偏移量OF"), "ohm", HundredthsPerUnit, OffsetZero, false, 0, 9500},
    {Parameter::HardwareRange, "hardware-range", HV_TRANSLATE_NOOP("sensor::Parameters", "硬件量程"), "", 1, 0, false, 1, 3},
};
// clang-format on

// The sensor's codes for a hardware range of 1, 2, 4 or 8 in the moisture minimum register.
float withRangeCode(float v)
{
    // Small whole numbers are exact in a float, so == is reliable here. Other values pass
    // unchanged: 3 stays 3.
    if (v == 1)
        return 12;
    if (v == 2)
        return 13;
    if (v == 4)
        return 14;
    if (v == 8)
        return 15;
    return v;
}

} // namespace

std::span<const ParameterInfo> parameters()
{
    return Parameters;
}

// The enum's value is the index, unchecked, so the table and the enum must keep the same order.
const ParameterInfo &parameterInfo(Parameter p)
{
    return Parameters[int(p)];
}

double engineeringValue(Parameter p, std::uint16_t raw)
{
    const ParameterInfo &info = parameterInfo(p);
    const double value = info.twosComplement ? double(std::int16_t(raw)) : double(raw);
    // For the temperature offset, raw 0 gives (0 - 5000) / 100 = -50 ohm and raw 9500 gives 45
    // ohm.
    return (value - info.rawZero) / info.rawPerUnit;
}

int engineeringDecimals(Parameter p)
{
    // Works for powers of ten: 100 gives 2 decimals, 10000 gives 4, 1 gives none.
    return int(std::lround(std::log10(parameterInfo(p).rawPerUnit)));
}

EngineeringRange documentedRange(Parameter p)
{
    const ParameterInfo &info = parameterInfo(p);
    const double a = engineeringValue(p, info.lowest);
    const double b = engineeringValue(p, info.highest);
    return {std::min(a, b), std::max(a, b)};
}

bool withinDocumentedRange(Parameter p, std::uint16_t raw)
{
    // Compared as engineering values because raw order misleads for a signed register: a moisture
    // offset of raw 0 is 0 %, inside the range, though 0 is below the raw 1000.
    const EngineeringRange range = documentedRange(p);
    const double value = engineeringValue(p, raw);
    return value >= range.lowest && value <= range.highest;
}

double fullScalePercent(std::uint16_t hardwareRange)
{
    // Any code other than 2 and 3 counts as 100 percent, 0 included.
    return hardwareRange == 2 ? 50 : hardwareRange == 3 ? 25 : 100;
}

// The documented range plays no part here; withinDocumentedRange() tests that separately.
std::optional<std::uint16_t> parameterRegisterValue(Parameter p, double typed)
{
    // Far outside the register range the float conversion itself would overflow.
    if (!std::isfinite(typed) || std::fabs(typed) > 2 * double(LargestTyped))
        return std::nullopt;
    float v = float(typed);
    if (v > LargestTyped || v < -LargestTyped)
        return std::nullopt;
    // Only this parameter is scaled, 1.5 becoming 15000; the others are typed as register numbers.
    // A factor of 7 gives 70000, which the last check refuses.
    if (p == Parameter::MoistureScale)
        v = v * float(FactorScale);
    if (p == Parameter::MoistureMin)
        v = withRangeCode(v);
    // -1001 becomes 64535. A scaled value below -65536 stays negative and is refused below.
    if (v < 0)
        v = v + 65536.0f;
    const double w = roundHalfEven(v);
    if (w < 0 || w > 65535)
        return std::nullopt;
    // In range by now, which the conversion needs to be defined.
    return std::uint16_t(w);
}

double roundHalfEven(double v)
{
    // floor() keeps frac from 0 up to 1 for negative values too: -2.5 gives down -3 and frac 0.5,
    // and as -3 is odd the result is -2.
    const double down = std::floor(v);
    const double frac = v - down;
    if (frac > 0.5)
        return down + 1;
    if (frac < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

} // namespace sensor
