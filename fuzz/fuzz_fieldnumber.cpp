// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers in fields: fieldNumber on any text, the roundings that turn numbers into request bytes,
// and the fixed-point texts of the decoders, which must read back as the values they show.
//
// The whole input is the text, read as UTF-8 and as Latin-1. Its first 8 bytes are also taken as
// a double for the roundings and as a 64-bit value for decimalText, with the 9th byte choosing
// decimals and minimum integer digits.
#include "bytereader.h"
#include "check.h"

#include "fieldtext/fieldnumber.h"
#include "fieldtext/valuetext.h"
#include "sensor/parameters.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace fieldtext;

namespace {

bool isWhole(double v)
{
    return std::floor(v) == v;
}

void checkRoundings(double v)
{
    const double nearest = sensor::roundHalfEven(v);
    const auto down = floorByte(v);
    const auto rounded = roundedByte(v);
    if (!std::isfinite(v)) {
        require(!down && !rounded, "no byte from a value that is not finite");
        return;
    }
    require(isWhole(nearest), "roundHalfEven gives a whole number");
    const double off = std::fabs(nearest - v);
    require(off <= 0.5, "roundHalfEven is within one half");
    require(off < 0.5 || std::fmod(nearest, 2.0) == 0, "a half goes to the even neighbour");

    const double floor = std::floor(v);
    require(down.has_value() == (floor >= 0 && floor <= 255), "floorByte when the floor fits");
    require(!down || (*down <= v && v < *down + 1.0), "floorByte is at or below the value");
    require(rounded.has_value() == (nearest >= 0 && nearest <= 255),
            "roundedByte when the nearest fits");
    require(!rounded || *rounded == nearest, "roundedByte is the nearest whole number");
}

// Only what the C library reads wholly and finitely, written with digits, sign, point and
// exponent alone, is a number.
bool plainDecimal(const std::string &s)
{
    return s.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

void checkText(const QString &text)
{
    const auto number = fieldNumber(text);
    const QString trimmed = text.trimmed();
    const std::string s = trimmed.toStdString();
    char *end = nullptr;
    const double libc = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    const bool libcWhole = !s.empty() && end == s.c_str() + s.size() && std::isfinite(libc);

    if (!number) {
        require(!(libcWhole && plainDecimal(s)), "a plain decimal the C library reads is a number");
        return;
    }
    require(std::isfinite(*number), "a field's number is finite");
    require(libcWhole && plainDecimal(s), "a field's number is a plain decimal");
    // Below the smallest normal double the field's number is zero, which the C library may not be.
    require(*number == libc || (*number == 0 && std::fabs(libc) < DBL_MIN),
            "a field's number is the C library's value");
    checkRoundings(*number);
}

void checkDecimalText(long long scaled, std::uint8_t choice)
{
    const int decimals = choice & 1 ? 4 : 2;
    const int minIntegerDigits = 1 + (choice >> 1) % 3;
    const QString text = decimalText(scaled, decimals, minIntegerDigits);

    const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(-?\d{%1,}\.\d{%2})").arg(minIntegerDigits).arg(decimals)));
    require(shape.match(text).hasMatch(), "decimalText has its digits");

    // Without the point and the leading zeros the text is the scaled value itself.
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    require((negative ? QLatin1Char('-') + digits : digits) == QString::number(scaled),
            "decimalText keeps every digit");

    // Up to 2^53 the value is exact in a double, so the text must read back as the exact quotient.
    constexpr long long kExact = 1LL << 53;
    if (scaled > -kExact && scaled < kExact) {
        const double value = double(scaled) / (decimals == 4 ? 10000.0 : 100.0);
        const auto back = fieldNumber(text);
        require(back && *back == value, "decimalText reads back as its value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkText(QString::fromUtf8(bytes));
    checkText(QString::fromLatin1(bytes));

    ByteReader head(data, size);
    double v = 0;
    if (head.raw(v))
        checkRoundings(v);
    ByteReader again(data, size);
    long long scaled = 0;
    if (again.raw(scaled))
        checkDecimalText(scaled, again.byte());
    return 0;
}
