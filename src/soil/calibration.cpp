// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration.h"

#include "files/wholefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace soil {

namespace {

// The most that readCalibration() lets the file reader take in, 65536 bytes.
constexpr qint64 kLargestFile = qint64(64) * 1024;

// The key's number, or nothing, with why, when it is missing or no finite number.
std::optional<double> number(const QJsonObject &object, const char *key, QString *why)
{
    // An absent key gives an undefined value, which is no double, so one test covers both a
    // missing key and a wrong type. A number in quotes is a string and is refused.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        *why = QStringLiteral("\"%1\" is missing or not a number").arg(QLatin1String(key));
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<QString> text(const QJsonObject &object, const char *key, QString *why)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        *why = QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(key));
        return std::nullopt;
    }
    return value.toString();
}

// Checks everything before it fills in the fit's figures, and on any failure returns nothing with
// the reason in *why, so a caller never gets a half-read calibration.
std::optional<Calibration> fromObject(const QJsonObject &object, QString *why)
{
    const std::optional<QString> modelText = text(object, "model", why);
    if (!modelText)
        return std::nullopt;
    const std::optional<Model> model = modelNamed(*modelText);
    if (!model) {
        *why = QStringLiteral("\"model\" is \"%1\", neither linear nor quadratic").arg(*modelText);
        return std::nullopt;
    }
    Calibration c;
    c.fit.model = *model;
    // A missing key, or one that holds no array, gives an empty array here and is refused by the
    // count below.
    const QJsonArray coefficients = object.value(QLatin1String("coefficients")).toArray();
    for (const auto &value : coefficients)
        if (value.isDouble() && std::isfinite(value.toDouble()))
            c.fit.coefficients.push_back(value.toDouble());
    // Both counts are needed because the loop skips entries that are no finite numbers. For a
    // linear model, [1, "x", 2] yields two good numbers but has three entries, and [1, "x"] has
    // two entries but only one good number.
    if (int(c.fit.coefficients.size()) != coefficientCount(*model) ||
        coefficients.size() != coefficientCount(*model)) {
        *why = QStringLiteral("\"coefficients\" must be %1 numbers for a %2 model")
                   .arg(coefficientCount(*model))
                   .arg(*modelText);
        return std::nullopt;
    }
    // All eight keys are read before any is judged, and each failure overwrites *why, so with
    // several keys wrong the reason names the last of them in this order.
    const auto r2 = number(object, "r2", why);
    const auto rmse = number(object, "rmse", why);
    const auto n = number(object, "n", why);
    const auto lowest = number(object, "reading_min", why);
    const auto highest = number(object, "reading_max", why);
    const auto station = number(object, "station", why);
    const auto made = text(object, "made", why);
    const auto samples = text(object, "samples", why);
    if (!r2 || !rmse || !n || !lowest || !highest || !station || !made || !samples)
        return std::nullopt;
    // The value is still a double here, so 3.5 is refused instead of being cut to 3 by the
    // conversion to int below.
    if (*station != std::floor(*station) || *station < 1 || *station > 247) {
        *why = QStringLiteral("\"station\" is %1, not a station from 1 to 247").arg(*station);
        return std::nullopt;
    }
    // Equal limits pass: they stand for a range of a single reading.
    if (*lowest > *highest) {
        *why = QStringLiteral("\"reading_min\" is above \"reading_max\"");
        return std::nullopt;
    }
    c.fit.r2 = *r2;
    c.fit.rmse = *rmse;
    c.fit.n = int(*n);
    c.fit.readingMin = *lowest;
    c.fit.readingMax = *highest;
    c.station = int(*station);
    c.made = *made;
    c.samples = *samples;
    return c;
}

} // namespace

QByteArray calibrationJson(const Calibration &calibration)
{
    QJsonArray coefficients;
    for (const double c : calibration.fit.coefficients)
        coefficients << c;
    // QJsonObject keeps its keys sorted, so the file lists them alphabetically, not in this order.
    // The names must match those fromObject() looks up, or a written file could not be read back.
    const QJsonObject object{
        {QStringLiteral("model"), modelName(calibration.fit.model)},
        {QStringLiteral("coefficients"), coefficients},
        {QStringLiteral("r2"), calibration.fit.r2},
        {QStringLiteral("rmse"), calibration.fit.rmse},
        {QStringLiteral("n"), calibration.fit.n},
        {QStringLiteral("reading_min"), calibration.fit.readingMin},
        {QStringLiteral("reading_max"), calibration.fit.readingMax},
        {QStringLiteral("station"), calibration.station},
        {QStringLiteral("made"), calibration.made},
        {QStringLiteral("samples"), calibration.samples},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<Calibration> parseCalibration(const QByteArray &json, QString *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        *why = QStringLiteral("no JSON at byte %1: %2").arg(error.offset).arg(error.errorString());
        return std::nullopt;
    }
    // Valid JSON can also be an array, which has no keys to look up.
    if (!document.isObject()) {
        *why = QStringLiteral("no JSON object");
        return std::nullopt;
    }
    return fromObject(document.object(), why);
}

std::optional<QString> writeCalibration(const QString &path, const Calibration &calibration)
{
    // The path and the reason go into the message in one arg() call, so a %1 or %2 within the path
    // is not taken for a place to fill.
    if (const auto failure = files::writeFile(path, calibrationJson(calibration)))
        return QStringLiteral("%1 is not written: %2").arg(path, files::reason(*failure));
    return std::nullopt;
}

std::optional<Calibration> readCalibration(const QString &path, QString *why)
{
    files::Failure failure;
    const std::optional<QByteArray> json = files::readFile(path, kLargestFile, &failure);
    if (!json) {
        *why = QStringLiteral("%1 is not read: %2").arg(path, files::reason(failure));
        return std::nullopt;
    }
    // The parser knows nothing of the path, so its reason is caught here and wrapped in a message
    // that names the file.
    QString wrong;
    std::optional<Calibration> calibration = parseCalibration(*json, &wrong);
    if (!calibration)
        *why = QStringLiteral("%1 is not a calibration file: %2").arg(path, wrong);
    return calibration;
}

Calibrated calibrated(const Calibration &calibration, double reading)
{
    // Both limits belong to the range. Outside them the curve is simply carried on, and the flag
    // is the only sign of it, so callers must look at it before relying on the value.
    return {valueAt(calibration.fit, reading),
            reading >= calibration.fit.readingMin && reading <= calibration.fit.readingMax};
}

} // namespace soil
