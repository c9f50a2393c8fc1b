// SPDX-License-Identifier: GPL-3.0-or-later
#include "commsettings.h"

#include "fieldtext/fieldnumber.h"
#include "sensor/parameters.h"
#include "serial/portnames.h"

#include <QDir>
#include <QSaveFile>

namespace serial {

namespace {

// No sensible number is this long; a longer token makes the read fail instead of growing.
constexpr qsizetype kLongestToken = 4096;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Invalid means a token that is too long or a number out of range; text that is no number still
// comes back as Number, with the value 0.
enum class Token
{
    Number,
    End,
    Invalid
};

// Reads one field. Returns End when the input ends before the field starts.
Token readField(QIODevice &input, qint16 &value)
{
    char c = 0;
    // Leaves the first character of the field in c. A comma is not skipped, so one found here ends
    // an empty field at once.
    do {
        if (!input.getChar(&c))
            return Token::End;
    } while (isBlank(c) || isLineEnd(c));

    QByteArray text;
    // The character that ends a field is consumed with it, so in "4,9600" the first call takes the
    // comma and the second starts at the 9.
    while (c != ',' && !isBlank(c) && !isLineEnd(c)) {
        if (text.size() == kLongestToken)
            return Token::Invalid;
        text.append(c);
        // Input that ends inside a field closes it normally, so the last number needs no line end
        // after it.
        if (!input.getChar(&c))
            break;
    }
    const auto number = fieldtext::fieldNumber(QString::fromLatin1(text));
    const double whole = number ? sensor::roundHalfEven(*number) : 0;
    // Checked before the cast, since converting a double outside the target's range is undefined.
    // The rounded value counts: 32767.4 is accepted as 32767.
    if (whole < -32768 || whole > 32767)
        return Token::Invalid;
    value = static_cast<qint16>(whole);
    return Token::Number;
}

} // namespace

bool readCommSettings(QIODevice &input, CommSettings &settings)
{
    // The order of the calls is the order of the fields, and && leaves the rate unread and
    // unchanged when the port fails.
    return readField(input, settings.port) == Token::Number &&
           readField(input, settings.rate) == Token::Number;
}

QByteArray commSettingsText(const CommSettings &settings)
{
    return QByteArray::number(settings.port) + ',' + QByteArray::number(settings.rate) + "\r\n";
}

QString commSettingsPath()
{
    return settingsFolder() + QStringLiteral("/comm.set");
}

std::optional<QString> saveCommSettings(const CommSettings &settings)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(settingsFolder()))
        return QStringLiteral("无法创建文件夹 %1").arg(settingsFolder());
    QSaveFile file(commSettingsPath());
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The result need not be tested here: QSaveFile remembers a write error, and commit then fails
    // and leaves the existing file as it was.
    file.write(commSettingsText(settings));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace serial
