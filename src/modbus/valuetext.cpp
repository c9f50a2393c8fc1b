/*
 * Writes a scaled integer as decimal text with integer arithmetic alone, so no digit is lost to
 * rounding: -5 with 2 decimals and at least 2 integer digits gives "-00.05", the sign not counting
 * as a digit.
 */
#include "valuetext.h"

QString decimalText(long long scaled, int decimals, int minIntegerDigits)
{
    long long divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose positive
    // counterpart does not fit the signed type.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(scaled)
                                                  : static_cast<unsigned long long>(scaled);
    const auto d = static_cast<unsigned long long>(divisor);
    QString text =
        QString::number(magnitude / d).rightJustified(minIntegerDigits, QLatin1Char('0'));
    if (decimals > 0)
        text += QLatin1Char('.') +
                QString::number(magnitude % d).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}
