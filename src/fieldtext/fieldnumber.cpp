// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldnumber.h"

#include "sensor/parameters.h"

#include <charconv>
#include <cmath>
#include <string>

namespace fieldtext {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks the decimal grammar and tells the power of ten of the leading significant digit, which
// decides whether a value too small or too large for a double underflows to 0 or is refused.
struct Scan
{
    bool ok = false;
    bool negative = false;
    qsizetype mantissaStart = 0;
    long long leadingPower = 0;
    bool allZero = true;
};

// Reads a number's parts off the front of its text, one after another.
struct Cursor
{
    const std::string &s;
    qsizetype i = 0;

    bool atDigit() const { return i < qsizetype(s.size()) && isDigit(s[std::size_t(i)]); }
    bool atEnd() const { return i >= qsizetype(s.size()); }
    bool take(char c)
    {
        if (atEnd() || s[std::size_t(i)] != c)
            return false;
        ++i;
        return true;
    }
};

// A run of digits: how many, and where among them the first one that is not 0 is (-1: none).
struct Digits
{
    qsizetype count = 0;
    qsizetype firstNonZero = -1;
};

Digits digits(Cursor &c)
{
    Digits d;
    for (; c.atDigit(); ++c.i, ++d.count)
        if (c.s[std::size_t(c.i)] != '0' && d.firstNonZero < 0)
            d.firstNonZero = d.count;
    return d;
}

// The exponent after an e or E, 0 without one; nothing for an e with no digits after it. Huge
// exponents are held at a billion, which is beyond every double either way.
std::optional<long long> exponent(Cursor &c)
{
    if (!c.take('e') && !c.take('E'))
        return 0;
    const bool negative = c.take('-');
    if (!negative)
        c.take('+');
    if (!c.atDigit())
        return std::nullopt;
    long long value = 0;
    for (; c.atDigit(); ++c.i)
        value = std::min(value * 10 + (c.s[std::size_t(c.i)] - '0'), 1'000'000'000LL);
    return negative ? -value : value;
}

Scan scan(const std::string &s)
{
    Scan r;
    Cursor c{s};
    r.negative = c.take('-');
    if (!r.negative)
        c.take('+');
    r.mantissaStart = c.i;
    const Digits whole = digits(c);
    Digits fraction;
    if (c.take('.'))
        fraction = digits(c);
    if (whole.count + fraction.count == 0)
        return r;
    const auto power = exponent(c);
    if (!power || !c.atEnd())
        return r;
    // Where the first significant digit stands among all the mantissa's digits.
    const qsizetype firstSignificant = whole.firstNonZero >= 0 ? whole.firstNonZero
                                       : fraction.firstNonZero >= 0
                                           ? whole.count + fraction.firstNonZero
                                           : -1;
    r.ok = true;
    r.allZero = firstSignificant < 0;
    if (!r.allZero)
        r.leadingPower = (whole.count - 1 - firstSignificant) + *power;
    return r;
}

} // namespace

std::optional<double> fieldNumber(const QString &text)
{
    // Through a view: a field's text fits a std::string's own buffer, so nothing is allocated.
    const QStringView trimmed = QStringView(text).trimmed();
    std::string s(std::size_t(trimmed.size()), '\0');
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i].unicode() > 0x7F)
            return std::nullopt;
        s[std::size_t(i)] = char(trimmed[i].unicode());
    }
    const Scan r = scan(s);
    if (!r.ok)
        return std::nullopt;
    double value = 0;
    const char *first = s.data() + r.mantissaStart;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (r.allZero || r.leadingPower < 0)
            value = 0; // too small for a double: it is zero for every use here
        else
            return std::nullopt;
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return r.negative ? -value : value;
}

namespace {

std::optional<std::uint8_t> fitByte(double whole)
{
    if (!(whole >= 0 && whole <= 255))
        return std::nullopt;
    return static_cast<std::uint8_t>(whole);
}

} // namespace

std::optional<std::uint8_t> floorByte(double v)
{
    return fitByte(std::floor(v));
}

std::optional<std::uint8_t> roundedByte(double v)
{
    return fitByte(sensor::roundHalfEven(v));
}

std::optional<std::uint8_t> floorByte(const QString &text)
{
    const auto v = fieldNumber(text);
    return v ? floorByte(*v) : std::nullopt;
}

std::optional<std::uint8_t> roundedByte(const QString &text)
{
    const auto v = fieldNumber(text);
    return v ? roundedByte(*v) : std::nullopt;
}

} // namespace fieldtext
