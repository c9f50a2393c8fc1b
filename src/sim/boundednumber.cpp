// SPDX-License-Identifier: GPL-3.0-or-later
#include "boundednumber.h"

#include <QLocale>
#include <cmath>

namespace sim {

namespace {

// Format 'f' keeps exponents out and the shortest precision drops needless digits: 4000000 gives
// "4000000" and 0.5 gives "0.5".
QString numberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString rangeText(NumberRange range)
{
    return QStringLiteral("%1 to %2").arg(numberText(range.lowest), numberText(range.highest));
}

std::optional<double> boundedNumber(const QString &what, const QString &text, NumberRange range,
                                    QString *error)
{
    bool ok = false;
    const double value = range.whole ? double(text.toLongLong(&ok)) : text.toDouble(&ok);
    if (ok && std::isfinite(value) && value >= range.lowest && value <= range.highest)
        return value;
    *error =
        QStringLiteral("%1 must be a%2 number from %3, not \"%4\"")
            .arg(what, range.whole ? QStringLiteral(" whole") : QString(), rangeText(range), text);
    return std::nullopt;
}

} // namespace sim
