// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <span>

namespace diagnostics {

// A series thinned to what a plot of some columns can show: in each column its lowest and its
// highest point, in the order they came, so that every spike still shows. A NaN value breaks the
// line and is kept, with the lowest and highest on either side of it. Series with no more than
// two points a column, and the points just outside the range that carry the line to the edges,
// are kept as they are.
struct PlotPoints
{
    QList<double> keys;
    QList<double> values;
};

PlotPoints decimate(std::span<const double> keys, std::span<const float> values, double from,
                    double to, int columns);

// Times to mark within the range, at most one a column: the first that falls in it.
QList<double> decimateMarks(std::span<const double> keys, double from, double to, int columns);

} // namespace diagnostics
