// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace fieldtext {

// A field holds a number when its whole text, blanks around it allowed, is a finite decimal number
// in the C locale: optional sign, digits with an optional decimal point, optional exponent.
// Empty text, "inf", "nan", hex and thousands separators are not numbers.
std::optional<double> fieldNumber(const QString &text);

// A request byte from a number: rounded down (towards minus infinity) or rounded half to even,
// then it must fit 0..255.
std::optional<std::uint8_t> floorByte(double v);
std::optional<std::uint8_t> roundedByte(double v);

// The same, straight from a field's text; no value when the text holds no number.
std::optional<std::uint8_t> floorByte(const QString &text);
std::optional<std::uint8_t> roundedByte(const QString &text);

} // namespace fieldtext
