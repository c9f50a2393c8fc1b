// SPDX-License-Identifier: GPL-3.0-or-later
#include "hextext.h"

namespace modbus {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Each text is written straight into one buffer, with no string per byte.
QChar *putTwoDigits(QChar *out, std::uint8_t b)
{
    *out++ = QLatin1Char(kDigits[b >> 4]);
    *out++ = QLatin1Char(kDigits[b & 0x0F]);
    // The position after the last character goes back to the caller, which carries on from there
    // or subtracts the start to get the length.
    return out;
}

QChar *putShort(QChar *out, std::uint8_t b)
{
    // Only 0x0A to 0x0F lose their leading zero: 0x0A gives "A", while 0x05 stays "05" and 0x1A
    // stays "1A".
    if (b >= 0x0A && b <= 0x0F) {
        *out++ = QLatin1Char(kDigits[b]);
        return out;
    }
    return putTwoDigits(out, b);
}

} // namespace

QString twoDigitHex(std::uint8_t byte)
{
    QChar text[2];
    return QString(text, putTwoDigits(text, byte) - text);
}

QString shortHex(std::uint8_t byte)
{
    QChar text[2];
    // The length is one or two characters, so it comes from the returned pointer and not from the
    // array's size.
    return QString(text, putShort(text, byte) - text);
}

QString requestText(const RequestFrame &frame, Rendering rendering)
{
    // Room for the longest case, two digits and a blank for each byte. The short form may fill
    // less, so the string is cut at out.
    QChar text[3 * std::tuple_size_v<RequestFrame>];
    QChar *out = text;
    for (std::uint8_t b : frame) {
        out = rendering == Rendering::Short ? putShort(out, b) : putTwoDigits(out, b);
        *out++ = QLatin1Char(' ');
    }
    return QString(text, out - text);
}

QString replyText(QByteArrayView bytes)
{
    // The buffer starts uninitialized, so the loop has to fill it exactly: one blank and two
    // digits for each byte.
    QString text(3 * bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        *out++ = QLatin1Char(' ');
        out = putTwoDigits(out, static_cast<std::uint8_t>(c));
    }
    return text;
}

QString hexText(QByteArrayView bytes)
{
    // Without this return the size below would be -1 and front() would read a byte that is not
    // there.
    if (bytes.isEmpty())
        return {};
    // n bytes have n - 1 blanks between them, so 5 bytes need 14 characters. The first byte goes
    // in ahead of the loop because no blank precedes it.
    QString text(3 * bytes.size() - 1, Qt::Uninitialized);
    QChar *out = putTwoDigits(text.data(), static_cast<std::uint8_t>(bytes.front()));
    for (char c : bytes.sliced(1)) {
        *out++ = QLatin1Char(' ');
        out = putTwoDigits(out, static_cast<std::uint8_t>(c));
    }
    return text;
}

QString crcText(std::uint16_t crc)
{
    const char bytes[] = {char(crc & 0xFF), char(crc >> 8)};
    return hexText(QByteArrayView(bytes, 2));
}

} // namespace modbus
