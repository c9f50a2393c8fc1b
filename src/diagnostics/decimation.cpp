// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimation.h"

#include <algorithm>
#include <cmath>

namespace diagnostics {

namespace {

// Keys and values grow together, so that one index names the same point in both lists.
void put(PlotPoints &points, double key, float value)
{
    points.keys.append(key);
    points.values.append(double(value));
}

} // namespace

PlotPoints decimate(std::span<const double> keys, std::span<const float> values, double from,
                    double to, int columns)
{
    PlotPoints points;
    // One point on either side of the range, so that the line runs to the plot's edges.
    auto begin = std::lower_bound(keys.begin(), keys.end(), from);
    // Both searches need the keys in ascending order. Starting at begin keeps end from falling
    // before it.
    auto end = std::upper_bound(begin, keys.end(), to);
    if (begin != keys.begin())
        --begin;
    if (end != keys.end())
        ++end;
    const auto first = std::size_t(begin - keys.begin());
    const auto last = std::size_t(end - keys.begin());
    // At least one column, as the width below divides by this number.
    columns = std::max(columns, 1);
    // A range that is empty, reversed or NaN takes this path too, since it would give no usable
    // column width.
    if (last - first <= 2 * std::size_t(columns) || !(to > from)) {
        for (std::size_t i = first; i < last; ++i)
            put(points, keys[i], values[i]);
        return points;
    }
    points.keys.reserve(2 * columns + 4);
    points.values.reserve(2 * columns + 4);
    const double width = (to - from) / columns;
    std::size_t i = first;
    while (i < last) {
        // A NaN goes out as a point of its own, since comparisons with it are false and it could
        // never win as lowest or highest.
        if (std::isnan(values[i])) {
            put(points, keys[i], values[i]);
            ++i;
            continue;
        }
        // The column of point i, and the points that share it up to a break of the line.
        const double column = std::floor((keys[i] - from) / width);
        // With from 0 and a width of 10, key 23 lies in column 2, which ends at 30. The point kept
        // before the range falls in a negative column.
        const double columnEnd = from + (column + 1) * width;
        std::size_t low = i, high = i;
        // Starting one past i makes each pass consume at least one point, even if rounding puts
        // columnEnd at or below keys[i].
        std::size_t j = i + 1;
        for (; j < last && keys[j] < columnEnd && !std::isnan(values[j]); ++j) {
            if (values[j] < values[low])
                low = j;
            if (values[j] > values[high])
                high = j;
        }
        // The smaller index is the earlier point, so the line keeps its order in time. A lone
        // point or a flat column has low equal to high and is put once.
        const auto [earlier, later] = std::minmax(low, high);
        put(points, keys[earlier], values[earlier]);
        if (later != earlier)
            put(points, keys[later], values[later]);
        i = j;
    }
    return points;
}

QList<double> decimateMarks(std::span<const double> keys, double from, double to, int columns)
{
    QList<double> marks;
    const auto begin = std::lower_bound(keys.begin(), keys.end(), from);
    const auto end = std::upper_bound(begin, keys.end(), to);
    const double width = (to - from) / std::max(columns, 1);
    double columnEnd = from;
    for (auto key = begin; key != end; ++key) {
        // The first mark is taken unconditionally; later ones wait for the end of the column last
        // marked. With from 0 and a width of 10, marks at 12, 15 and 21 give 12 and 21.
        if (!marks.isEmpty() && *key < columnEnd)
            continue;
        marks.append(*key);
        columnEnd = from + (std::floor((*key - from) / width) + 1) * width;
    }
    return marks;
}

} // namespace diagnostics
