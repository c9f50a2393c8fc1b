// SPDX-License-Identifier: GPL-3.0-or-later
#include "valuetext.h"

#include <algorithm>

namespace fieldtext {

namespace {

int digitCount(unsigned long long v)
{
    int n = 1;
    for (; v >= 10; v /= 10)
        ++n;
    return n;
}

// Writes the decimal digits of v, padded with leading zeros to width, backwards so that they end
// just before end; answers where they begin.
QChar *putDigitsBefore(QChar *end, unsigned long long v, int width)
{
    for (int i = 0; i < width; ++i, v /= 10)
        *--end = QLatin1Char(char('0' + v % 10));
    return end;
}

} // namespace

// Written into one buffer of its final length, with no intermediate strings.
QString decimalText(long long scaled, int decimals, int minIntegerDigits)
{
    long long divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const bool negative = scaled < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(scaled)
                                                  : static_cast<unsigned long long>(scaled);
    const auto d = static_cast<unsigned long long>(divisor);
    const unsigned long long whole = magnitude / d;
    const int integerDigits = std::max(digitCount(whole), minIntegerDigits);
    const int fractionLength = decimals > 0 ? 1 + decimals : 0;

    QString text(qsizetype(negative) + integerDigits + fractionLength, Qt::Uninitialized);
    QChar *end = text.data() + text.size();
    if (decimals > 0) {
        end = putDigitsBefore(end, magnitude % d, decimals);
        *--end = QLatin1Char('.');
    }
    end = putDigitsBefore(end, whole, integerDigits);
    if (negative)
        *--end = QLatin1Char('-');
    return text;
}

} // namespace fieldtext
