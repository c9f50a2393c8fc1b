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

Scan scan(const std::string &s)
{
    Scan r;
    qsizetype i = 0;
    const qsizetype n = qsizetype(s.size());
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        r.negative = s[i] == '-';
        ++i;
    }
    r.mantissaStart = i;
    qsizetype intDigits = 0, fracDigits = 0;
    qsizetype firstSig = -1; // offset of the first nonzero digit among all mantissa digits
    for (; i < n && isDigit(s[i]); ++i, ++intDigits)
        if (s[i] != '0' && firstSig < 0)
            firstSig = intDigits;
    if (i < n && s[i] == '.') {
        ++i;
        for (; i < n && isDigit(s[i]); ++i, ++fracDigits)
            if (s[i] != '0' && firstSig < 0)
                firstSig = intDigits + fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return r;
    long long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            expNegative = s[i++] == '-';
        if (i >= n || !isDigit(s[i]))
            return r;
        for (; i < n && isDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return r;
    r.ok = true;
    r.allZero = firstSig < 0;
    if (!r.allZero)
        r.leadingPower = (intDigits - 1 - firstSig) + exponent;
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
