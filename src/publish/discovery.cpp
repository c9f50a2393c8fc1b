// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace publish {

QString topicLevel(const QString &text)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    QString level = text;
    return level.replace(other, QStringLiteral("_"));
}

QList<PublishedSensor> publishedSensors(const QString &gateway, const QList<std::uint8_t> &stations,
                                        const QList<std::pair<std::uint8_t, QString>> &names)
{
    QList<PublishedSensor> sensors;
    for (const std::uint8_t station : stations) {
        PublishedSensor sensor{station, QStringLiteral("%1_%2").arg(gateway).arg(station),
                               QStringLiteral("%1 station %2").arg(gateway).arg(station)};
        for (const auto &[named, name] : names)
            if (named == station)
                sensor.id = sensor.name = name;
        sensors << sensor;
    }
    return sensors;
}

QString stateTopic(const QString &prefix, const PublishedSensor &sensor)
{
    return QStringLiteral("%1/%2/state").arg(prefix, sensor.id);
}

QString availabilityTopic(const QString &prefix, const QString &gateway)
{
    return QStringLiteral("%1/%2/availability").arg(prefix, gateway);
}

QList<RetainedMessage> discoveryConfigs(const QString &discoveryPrefix, const QString &prefix,
                                        const QString &gateway, const QString &line,
                                        const PublishedSensor &sensor)
{
    struct Quantity
    {
        const char *key;
        const char *name;
        const char *deviceClass;
        const char *unit;
        const char *field;
    };
    static constexpr Quantity kQuantities[] = {
        {"moisture", "Moisture", "moisture", "%", "moisture_percent"},
        {"temperature", "Temperature", "temperature", "\u00B0C", "temperature_celsius"},
    };
    const QString uniqueBase = QStringLiteral("hv7140k_%1").arg(topicLevel(sensor.id));
    const QJsonObject device{
        {QStringLiteral("identifiers"), QJsonArray{uniqueBase}},
        {QStringLiteral("name"), sensor.name},
        {QStringLiteral("model"), QStringLiteral("HV7140K")},
        {QStringLiteral("serial_number"),
         QStringLiteral("%1, station %2").arg(line).arg(sensor.station)},
    };
    static constexpr Quantity kCalibrated{"moisture_calibrated", "Moisture (calibrated)",
                                          "moisture", "%", "moisture_calibrated_percent"};
    QList<Quantity> quantities(std::begin(kQuantities), std::end(kQuantities));
    if (sensor.calibrated)
        quantities << kCalibrated;
    QList<RetainedMessage> configs;
    for (const Quantity &q : quantities) {
        const QString uniqueId = uniqueBase + QLatin1Char('_') + QLatin1String(q.key);
        const QJsonObject config{
            {QStringLiteral("name"), QLatin1String(q.name)},
            {QStringLiteral("unique_id"), uniqueId},
            {QStringLiteral("object_id"), uniqueId},
            {QStringLiteral("state_topic"), stateTopic(prefix, sensor)},
            {QStringLiteral("value_template"),
             QStringLiteral("{{ value_json.%1 }}").arg(QLatin1String(q.field))},
            {QStringLiteral("device_class"), QLatin1String(q.deviceClass)},
            {QStringLiteral("unit_of_measurement"), QString::fromUtf8(q.unit)},
            {QStringLiteral("state_class"), QStringLiteral("measurement")},
            {QStringLiteral("availability_topic"), availabilityTopic(prefix, gateway)},
            {QStringLiteral("device"), device},
        };
        configs << RetainedMessage{QStringLiteral("%1/sensor/%2/%3/config")
                                       .arg(discoveryPrefix, uniqueBase, QLatin1String(q.key)),
                                   QJsonDocument(config).toJson(QJsonDocument::Compact)};
    }
    return configs;
}

} // namespace publish
