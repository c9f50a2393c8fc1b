// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharedgrid.h"

#include <algorithm>
#include <cmath>

namespace diagnostics {

namespace {

// Room for the rounding of floating point: a step that covers a range to within this share does.
constexpr double kTolerance = 1e-9;

// The smallest round step not below rough.
double roundStep(double rough)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
        if (mantissa * magnitude >= rough * (1 - kTolerance))
            return mantissa * magnitude;
    }
    return 10 * magnitude;
}

double wholeStepsBelow(double value, double step)
{
    return std::floor(value / step + kTolerance) * step;
}

} // namespace

SharedGrid sharedGrid(double leftLow, double leftHigh, double rightLow, double rightHigh, int steps)
{
    steps = std::max(steps, 1);
    const double leftStep = roundStep((leftHigh - leftLow) / steps);
    const double leftLower = wholeStepsBelow(leftLow, leftStep);
    const int count = std::max(1, int(std::ceil((leftHigh - leftLower) / leftStep - kTolerance)));
    // The right axis takes the left's number of steps, in the smallest round step that covers its
    // range from a whole step below its lowest value.
    double rightStep = roundStep((rightHigh - rightLow) / count);
    double rightLower = wholeStepsBelow(rightLow, rightStep);
    while (rightLower + count * rightStep < rightHigh - kTolerance * rightStep) {
        rightStep = roundStep(rightStep * (1 + 1e-6));
        rightLower = wholeStepsBelow(rightLow, rightStep);
    }
    return {{leftLower, leftLower + count * leftStep, leftStep},
            {rightLower, rightLower + count * rightStep, rightStep}};
}

} // namespace diagnostics
