// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The seven configuration parameters, their names, units and documented ranges, and how a typed
// value becomes a register value.
namespace sensor {

enum class Parameter
{
    MoistureScale,
    MoistureOffset,
    MoistureMax,
    MoistureMin,
    TempSlope,
    TempOffset,
    HardwareRange
};

struct ParameterInfo
{
    Parameter parameter;
    const char *name;     // for the command line: "moisture-scale"
    const char *title;    // what people call it, a source text of the translations (UTF-8)
    const char *unit;     // of the engineering value, as scripts read it: "", "%", "ohm"
    double rawPerUnit;    // register steps per unit of the engineering value
    double rawZero;       // the register value of an engineering value of 0
    bool twosComplement;  // the register holds a signed number
    std::uint16_t lowest; // the range the sensor is documented for, in register values
    std::uint16_t highest;
};

// The translations' context of the titles; the sensor model speaks no language itself.
inline constexpr const char *TitleContext = "sensor::Parameters";

std::span<const ParameterInfo> parameters();
const ParameterInfo &parameterInfo(Parameter p);

double engineeringValue(Parameter p, std::uint16_t raw);
// As many decimals as the register resolves of the engineering value.
int engineeringDecimals(Parameter p);

// The documented range as engineering values, the lower first. The register values of a signed
// parameter stand for the ends in either order: the moisture offset's 1000 and 64535 are
// +10.00 % and -10.01 %.
struct EngineeringRange
{
    double lowest;
    double highest;
};
EngineeringRange documentedRange(Parameter p);
bool withinDocumentedRange(Parameter p, std::uint16_t raw);

// The hardware range codes 1, 2 and 3 stand for full scales of 100, 50 and 25 percent.
double fullScalePercent(std::uint16_t hardwareRange);

// The register value a typed value is written as, or nothing when it does not fit. Reckoned in
// 32-bit floats the way the window always has: a typed value beyond +-65535 is refused; the
// moisture scale is typed as a factor and written as ten-thousandths; the moisture minimum carries
// the hardware range codes 1, 2, 4 and 8 as 12 to 15; a negative value is written in two's
// complement; the result is rounded half to even and must fit a register.
std::optional<std::uint16_t> parameterRegisterValue(Parameter p, double typed);

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double v);

} // namespace sensor
