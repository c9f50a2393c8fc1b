// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameterfile.h"

#include "cli/parametertext.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// Turns a sensor's parameter values into an indented JSON object and reads such an object back.
// Both directions share kModel and the parameter names, so a change to either makes files saved
// before unreadable. The reader checks the JSON, then the model, then each name and value, and
// ends at the first fault with a message in *error; it gives no partial list.
const QString kModel = QStringLiteral("HV7140K");

// A register value as the file has it, signed for a signed parameter.
std::optional<std::uint16_t> registerValue(sensor::Parameter p, const QJsonValue &json)
{
    // A value that is no number becomes -1e9, which lies below both ranges.
    const double number = json.toDouble(-1e9);
    const bool twos = sensor::parameterInfo(p).twosComplement;
    if (!json.isDouble() || number != double(qint64(number)) || number < (twos ? -32768 : 0) ||
        number > (twos ? 32767 : 65535))
        return std::nullopt;
    // Keeps the low 16 bits: -5 becomes 0xFFFB, the two's complement form the register has.
    return std::uint16_t(qint64(number) & 0xFFFF);
}

// The value as the file has it: a string in its quotes, so that "9000" does not read as the
// number it is not.
QString jsonText(const QJsonValue &json)
{
    // null, arrays and objects are worded here because their QVariant gives no text; numbers and
    // booleans reach the default.
    switch (json.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::String:
        return QLatin1Char('"') + json.toString() + QLatin1Char('"');
    case QJsonValue::Array:
        return QStringLiteral("(an array)");
    case QJsonValue::Object:
        return QStringLiteral("(an object)");
    default:
        return json.toVariant().toString();
    }
}

} // namespace

QByteArray parameterFile(const QList<ParameterValue> &values, const QString &port,
                         std::uint8_t station)
{
    // QJsonObject keeps its keys sorted, so the file lists the parameters by name, not in the
    // order of values.
    QJsonObject parameters;
    for (const ParameterValue &v : values)
        parameters.insert(QLatin1String(sensor::parameterInfo(v.parameter).name),
                          registerText(v.parameter, v.value).toInt());
    // Local time with its offset, which a reader elsewhere still places.
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject file{
        {QStringLiteral("model"), kModel},
        {QStringLiteral("saved"), now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate)},
        {QStringLiteral("port"), port},
        {QStringLiteral("station"), int(station)},
        {QStringLiteral("parameters"), parameters},
    };
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

std::optional<QList<ParameterValue>> readParameterFile(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    const QJsonObject file = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("not a parameter file: %1 at byte %2")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (file.value(QStringLiteral("model")).toString() != kModel ||
        !file.value(QStringLiteral("parameters")).isObject()) {
        *error = QStringLiteral("not a parameter file of an %1: \"model\" or \"parameters\" is "
                                "missing")
                     .arg(kModel);
        return std::nullopt;
    }
    const QJsonObject parameters = file.value(QStringLiteral("parameters")).toObject();
    QList<ParameterValue> values;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        const auto p = parameterNamed(it.key());
        // parameterNamed also takes a parameter's number, as params set does; a file has to spell
        // the name itself. As the keys of the object are unique, no parameter comes twice.
        if (!p || it.key() != QLatin1String(sensor::parameterInfo(*p).name)) {
            *error = QStringLiteral("no parameter \"%1\"").arg(it.key());
            return std::nullopt;
        }
        const auto value = registerValue(*p, it.value());
        if (!value || !sensor::withinDocumentedRange(*p, *value)) {
            *error = QStringLiteral("%1 %2 is not a value the sensor takes: %3")
                         .arg(it.key(), jsonText(it.value()), rangeText(*p));
            return std::nullopt;
        }
        values.append({*p, *value});
    }
    // An empty parameters object passes the loop without a fault, so it is refused here: a caller
    // that gets a list has at least one value.
    if (values.isEmpty()) {
        *error = QStringLiteral("the file holds no parameter");
        return std::nullopt;
    }
    return values;
}

} // namespace cli
