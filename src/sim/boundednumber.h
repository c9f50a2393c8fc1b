// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace sim {

// The values a number the operator gives may take.
struct NumberRange
{
    double lowest;
    double highest;
    bool whole = false; // an integer: no fraction, no exponent
};

// "50 to 4000000".
QString rangeText(NumberRange range);

// The number in text, if it lies in range. Otherwise nothing, and *error says that `what` must
// be such a number, not text. NaN and infinities are refused, so is a whole number past what
// 64 bits hold and anything but spaces around the number.
std::optional<double> boundedNumber(const QString &what, const QString &text, NumberRange range,
                                    QString *error);

} // namespace sim
