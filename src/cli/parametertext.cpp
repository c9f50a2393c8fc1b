// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametertext.h"

#include "meaning/frametext.h"

namespace cli {

namespace {

// Finds a sensor parameter from what the user typed and words its raw register values as text. The
// parameter's own table entry decides sign and limits, and numberText gives the engineering value
// with that parameter's decimals.
QString numberText(sensor::Parameter p, std::uint16_t raw)
{
    return QString::number(sensor::engineeringValue(p, raw), 'f', sensor::engineeringDecimals(p));
}

} // namespace

std::optional<sensor::Parameter> parameterNamed(const QString &text)
{
    // Compared as exact text: case matters, and "07" does not match parameter 7.
    for (const sensor::ParameterInfo &info : sensor::parameters())
        if (text == QLatin1String(info.name) || text == QString::number(int(info.parameter)))
            return info.parameter;
    return std::nullopt;
}

QString registerText(sensor::Parameter p, std::uint16_t raw)
{
    // For a two's complement parameter 65526 reads as -10; for others it stays 65526.
    return sensor::parameterInfo(p).twosComplement ? QString::number(std::int16_t(raw))
                                                   : QString::number(raw);
}

QString rangeText(sensor::Parameter p)
{
    const sensor::ParameterInfo &info = sensor::parameterInfo(p);
    std::uint16_t first = info.lowest, last = info.highest;
    // Ordered by engineering value, not by raw value. Swapping the raw ends keeps each register
    // value paired with its own meaning.
    if (sensor::engineeringValue(p, first) > sensor::engineeringValue(p, last))
        std::swap(first, last);
    return QStringLiteral("register %1 to %2 = %3 to %4")
        .arg(registerText(p, first), registerText(p, last), numberText(p, first),
             meaning::parameterValueText(p, last));
}

} // namespace cli
