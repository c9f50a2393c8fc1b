#include "hextext.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void appendTwoDigits(QString &text, std::uint8_t b)
{
    text += QLatin1Char(kDigits[b >> 4]);
    text += QLatin1Char(kDigits[b & 0x0F]);
}

} // namespace

QString FormatHex(std::uint8_t bb)
{
    QString text;
    appendTwoDigits(text, bb);
    return text;
}

QString shortHex(std::uint8_t bb)
{
    if (bb >= 0x0A && bb <= 0x0F)
        return QString(QLatin1Char(kDigits[bb]));
    return FormatHex(bb);
}

QString requestText(const RequestFrame &frame, Rendering rendering)
{
    QString text;
    text.reserve(3 * int(frame.size()));
    for (std::uint8_t b : frame) {
        text += rendering == Rendering::Short ? shortHex(b) : FormatHex(b);
        text += QLatin1Char(' ');
    }
    return text;
}

QString replyText(QByteArrayView bytes)
{
    QString text;
    text.reserve(3 * bytes.size());
    for (char c : bytes) {
        text += QLatin1Char(' ');
        appendTwoDigits(text, static_cast<std::uint8_t>(c));
    }
    return text;
}
