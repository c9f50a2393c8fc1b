// SPDX-License-Identifier: GPL-3.0-or-later
#include "twopoint.h"

#include "scales.h"

#include <cmath>
#include <limits>

namespace sensor {

std::variant<Correction, CalibrationFault> twoPointCorrection(const TwoPoints &points)
{
    const double dH = points.highTrue - points.lowTrue;
    const double dM = points.highReading - points.lowReading;
    if (!(dM > 0))
        return CalibrationFault::ReadingsNotRising;

    const double ratio = dH / dM;
    const double slope = std::floor(FactorScale * ratio);
    const double offset = points.highTrue - points.highReading * ratio;
    if (!std::isfinite(slope) || slope < std::numeric_limits<std::int32_t>::min() ||
        slope > std::numeric_limits<std::int32_t>::max() || !std::isfinite(offset) ||
        std::fabs(offset) > double(std::numeric_limits<float>::max()))
        return CalibrationFault::OutOfRange;
    // The offset is rounded to a 32-bit float and multiplied in 32 bits: 0.47 ohm is held as
    // 0.4699999..., which a 64-bit product would turn into 46.99999... and so one hundredth too
    // few, while the 32-bit product gives 47.
    const float offsetOhm = float(offset);
    const float offsetField = std::floor(offsetOhm * float(HundredthsPerUnit)) + float(OffsetZero);
    if (!std::isfinite(offsetField))
        return CalibrationFault::OutOfRange;
    return Correction{std::int32_t(slope), offsetField};
}

} // namespace sensor
