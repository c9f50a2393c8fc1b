// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace diagnostics {

// A value axis's range in whole steps of a round size: ticks at both ends and at every step.
struct AxisScale
{
    double lower;
    double upper;
    double step;
};

struct SharedGrid
{
    AxisScale left;
    AxisScale right;
};

// Two value axes side by side that share the plot's grid: each range widened to whole steps of a
// round size (1, 2, 2.5 or 5 times a power of ten), both with the same number of steps, about as
// many as asked for, so that every tick of the right axis sits on a grid line of the left.
// Each range must be wider than nothing.
SharedGrid sharedGrid(double leftLow, double leftHigh, double rightLow, double rightHigh,
                      int steps);

} // namespace diagnostics
