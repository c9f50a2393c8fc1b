// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <variant>

// The two-point calibration of the PT100 channel. At a low and a high temperature the true
// resistance of the element (measured with a meter) and the sensor's own reading give the slope
// LA and the offset OF that map the readings onto the true resistances:
// LA x reading + OF = true resistance.
namespace sensor {

struct TwoPoints
{
    double lowTrue;     // ohm
    double highTrue;    // ohm
    double lowReading;  // ohm
    double highReading; // ohm
};

// The values of parameters 4 and 5 as the window shows them: LA in ten-thousandths, rounded down;
// OF in hundredths of an ohm, rounded down, plus 5000, as a 32-bit float.
struct Correction
{
    std::int32_t slope;
    float offset;
};

enum class CalibrationFault
{
    ReadingsNotRising, // the high reading is not above the low one
    OutOfRange         // the slope or the offset does not fit its number
};

std::variant<Correction, CalibrationFault> twoPointCorrection(const TwoPoints &points);

} // namespace sensor
