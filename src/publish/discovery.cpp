// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace publish {

namespace {

// An entity of a device, and where in its topic's JSON its state is.
struct Entity
{
    const char *key;         // in its ids and topic
    const char *name;        // for people
    const char *deviceClass; // nullptr: none
    const char *unit;        // nullptr: none
    const char *field;
    bool statistic;  // a measurement Home Assistant keeps statistics of
    bool diagnostic; // of the line or the gateway, not of the soil
};

// Of the soil, from each reading.
constexpr Entity kReadings[] = {
    {"moisture", "Moisture", "moisture", "%", "moisture_percent", true, false},
    {"temperature", "Temperature", "temperature", "\u00B0C", "temperature_celsius", true, false},
};
// Of the soil as a sensor's calibration (publish --soil) makes its moisture reading.
constexpr Entity kCalibrated{"moisture_calibrated",
                             "Moisture (calibrated)",
                             "moisture",
                             "%",
                             "moisture_calibrated_percent",
                             true,
                             false};
// Of the line to each sensor, over its last readings.
constexpr Entity kHealth[] = {
    {"good", "Good exchanges", nullptr, "%", "good_percent", true, true},
    {"timeouts", "Time-outs", nullptr, nullptr, "timeouts", true, true},
    {"crc_errors", "CRC errors", nullptr, nullptr, "crc_errors", true, true},
    {"latency", "Latency median", "duration", "ms", "latency_median_ms", true, true},
};
// Of the gateway itself.
constexpr Entity kGateway[] = {
    {"line", "Line", nullptr, nullptr, "line", false, true},
    {"rate", "Rate", nullptr, "Bd", "baud", false, true},
    {"interval", "Polling interval", "duration", "s", "interval_s", false, true},
};

QString nodeOf(const GatewaySettings &gateway)
{
    return QStringLiteral("hv7140k_") + gateway.id;
}

// An entity id Home Assistant takes as it is: lower case letters, digits and single '_' inside.
QString entityId(const QString &uniqueId)
{
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString id = uniqueId.toLower().replace(others, QStringLiteral("_"));
    while (id.startsWith(QLatin1Char('_')))
        id.remove(0, 1);
    while (id.endsWith(QLatin1Char('_')))
        id.chop(1);
    return QStringLiteral("sensor.") + id;
}

QJsonObject origin(const GatewaySettings &gateway)
{
    QJsonObject o{{QStringLiteral("name"), QStringLiteral("hv7140k")},
                  {QStringLiteral("sw_version"), gateway.version}};
    if (!gateway.supportUrl.isEmpty())
        o.insert(QStringLiteral("support_url"), gateway.supportUrl);
    return o;
}

struct Device
{
    QString uniqueBase; // of its entities' ids, and its identifier
    QJsonObject description;
};

Device gatewayDevice(const GatewaySettings &gateway)
{
    const QString node = nodeOf(gateway);
    return {node,
            {{QStringLiteral("identifiers"), QJsonArray{node}},
             {QStringLiteral("name"), QStringLiteral("hv7140k gateway %1").arg(gateway.id)},
             {QStringLiteral("model"), QStringLiteral("hv7140k publish")},
             {QStringLiteral("sw_version"), gateway.version}}};
}

// By way of the gateway: Home Assistant shows the sensors under it. No serial number: the line
// and the station say where a sensor is, not which one it is.
Device sensorDevice(const GatewaySettings &gateway, const PublishedSensor &sensor)
{
    const QString base = nodeOf(gateway) + QLatin1Char('_') + sensor.id;
    return {base,
            {{QStringLiteral("identifiers"), QJsonArray{base}},
             {QStringLiteral("name"), sensor.name},
             {QStringLiteral("model"), QStringLiteral("HV7140K")},
             {QStringLiteral("via_device"), nodeOf(gateway)}}};
}

RetainedMessage config(const GatewaySettings &gateway, const Device &device, const Entity &e,
                       const QString &stateTopic, std::chrono::seconds expireAfter)
{
    const QString uniqueId = device.uniqueBase + QLatin1Char('_') + QLatin1String(e.key);
    QJsonObject c{
        {QStringLiteral("name"), QLatin1String(e.name)},
        {QStringLiteral("unique_id"), uniqueId},
        {QStringLiteral("default_entity_id"), entityId(uniqueId)},
        {QStringLiteral("state_topic"), stateTopic},
        {QStringLiteral("value_template"),
         QStringLiteral("{{ value_json.%1 }}").arg(QLatin1String(e.field))},
        {QStringLiteral("availability_topic"), availabilityTopic(gateway.prefix, gateway.id)},
        {QStringLiteral("device"), device.description},
        {QStringLiteral("origin"), origin(gateway)},
    };
    if (e.deviceClass)
        c.insert(QStringLiteral("device_class"), QLatin1String(e.deviceClass));
    if (e.unit)
        c.insert(QStringLiteral("unit_of_measurement"), QString::fromUtf8(e.unit));
    if (e.statistic)
        c.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
    if (e.diagnostic)
        c.insert(QStringLiteral("entity_category"), QStringLiteral("diagnostic"));
    if (expireAfter.count() > 0)
        c.insert(QStringLiteral("expire_after"), qint64(expireAfter.count()));
    // Under the gateway's node, so that another gateway's sensor of the same name is another
    // config.
    const QString objectId = device.uniqueBase.mid(nodeOf(gateway).size() + 1);
    return {QStringLiteral("%1/sensor/%2/%3%4/config")
                .arg(gateway.discoveryPrefix, nodeOf(gateway),
                     objectId.isEmpty() ? QString() : objectId + QLatin1Char('_'),
                     QLatin1String(e.key)),
            QJsonDocument(c).toJson(QJsonDocument::Compact)};
}

} // namespace

QList<PublishedSensor> publishedSensors(const QString &gateway, const QList<std::uint8_t> &stations,
                                        const QList<std::pair<std::uint8_t, QString>> &names)
{
    QList<PublishedSensor> sensors;
    for (const std::uint8_t station : stations) {
        PublishedSensor sensor{station, QStringLiteral("%1_%2").arg(gateway).arg(station),
                               QStringLiteral("%1 station %2").arg(gateway).arg(station)};
        // A given name replaces both id and name, and the last match wins. Without one, station 3
        // of gateway gw gets the id gw_3 and the name "gw station 3".
        for (const auto &[named, name] : names)
            if (named == station)
                sensor.id = sensor.name = name;
        sensors << sensor;
    }
    return sensors;
}

QList<RetainedMessage> discoveryConfigs(const GatewaySettings &gateway)
{
    QList<RetainedMessage> configs;
    const Device own = gatewayDevice(gateway);
    for (const Entity &e : kGateway)
        configs << config(gateway, own, e, gatewayTopic(gateway.prefix, gateway.id), {});
    for (const PublishedSensor &sensor : gateway.sensors) {
        const Device device = sensorDevice(gateway, sensor);
        for (const Entity &e : kReadings)
            configs << config(gateway, device, e, stateTopic(gateway.prefix, sensor),
                              gateway.staleAfter);
        if (sensor.calibrated)
            configs << config(gateway, device, kCalibrated, stateTopic(gateway.prefix, sensor),
                              gateway.staleAfter);
        for (const Entity &e : kHealth)
            configs << config(gateway, device, e, healthTopic(gateway.prefix, sensor), {});
    }
    return configs;
}

QByteArray gatewayState(const GatewaySettings &gateway)
{
    const QJsonObject state{
        {QStringLiteral("version"), gateway.version},
        {QStringLiteral("line"), gateway.line},
        {QStringLiteral("baud"), gateway.baud},
        {QStringLiteral("interval_s"), double(gateway.interval.count()) / 1000.0},
    };
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

} // namespace publish
