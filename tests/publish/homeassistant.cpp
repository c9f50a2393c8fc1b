// SPDX-License-Identifier: GPL-3.0-or-later
#include "homeassistant.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// Short forms a config may use, and what they stand for (those of the keys a sensor takes).
const QHash<QString, QString> kAbbreviations{
    {"avty_t", "availability_topic"},
    {"dev", "device"},
    {"dev_cla", "device_class"},
    {"def_ent_id", "default_entity_id"},
    {"ent_cat", "entity_category"},
    {"exp_aft", "expire_after"},
    {"o", "origin"},
    {"stat_cla", "state_class"},
    {"stat_t", "state_topic"},
    {"uniq_id", "unique_id"},
    {"unit_of_meas", "unit_of_measurement"},
    {"val_tpl", "value_template"},
    {"pl_avail", "payload_available"},
    {"pl_not_avail", "payload_not_available"},
    {"frc_upd", "force_update"},
    {"ic", "icon"},
    {"json_attr_t", "json_attributes_topic"},
    {"json_attr_tpl", "json_attributes_template"},
    {"sug_dsp_prc", "suggested_display_precision"},
    {"en", "enabled_by_default"},
};
// Kept apart from the sensor's short forms, so that each is expanded only in the object it belongs
// to: "sw" among a sensor's own keys stays "sw" and is reported as unknown.
const QHash<QString, QString> kDeviceAbbreviations{
    {"ids", "identifiers"},       {"cns", "connections"},
    {"mf", "manufacturer"},       {"mdl", "model"},
    {"mdl_id", "model_id"},       {"hw", "hw_version"},
    {"sw", "sw_version"},         {"sa", "suggested_area"},
    {"sn", "serial_number"},      {"cu", "configuration_url"},
    {"via_device", "via_device"},
};
const QHash<QString, QString> kOriginAbbreviations{{"sw", "sw_version"}, {"url", "support_url"}};

// Full names only, as configs are expanded before they are compared. "object_id" is left out on
// purpose, so a config that still has it gets an objection.
const QSet<QString> kSensorKeys{"availability_topic",
                                "availability",
                                "availability_mode",
                                "availability_template",
                                "payload_available",
                                "payload_not_available",
                                "device",
                                "origin",
                                "enabled_by_default",
                                "entity_category",
                                "entity_picture",
                                "icon",
                                "json_attributes_topic",
                                "json_attributes_template",
                                "default_entity_id",
                                "unique_id",
                                "name",
                                "state_topic",
                                "value_template",
                                "qos",
                                "encoding",
                                "device_class",
                                "expire_after",
                                "force_update",
                                "last_reset_value_template",
                                "options",
                                "suggested_display_precision",
                                "state_class",
                                "unit_of_measurement",
                                "platform"};
const QSet<QString> kDeviceKeys{"identifiers", "connections",    "manufacturer",
                                "model",       "model_id",       "name",
                                "hw_version",  "serial_number",  "sw_version",
                                "via_device",  "suggested_area", "configuration_url"};
const QSet<QString> kOriginKeys{"name", "sw_version", "support_url"};

// The units a device class of a sensor takes; a class not here takes none of them.
const QHash<QString, QSet<QString>> kUnitsOfClass{
    {"moisture", {"%"}},
    {"temperature", {"\u00B0C", "\u00B0F", "K"}},
    {"duration", {"d", "h", "min", "s", "ms", "\u00B5s"}},
};
const QSet<QString> kStateClasses{"measurement", "measurement_angle", "total", "total_increasing"};

// Expands one level; the nested device and origin are expanded by the caller with their own
// tables. A key without an entry keeps its name. If a short and a long form are both there, the
// later in key order replaces the earlier.
QJsonObject expanded(const QJsonObject &object, const QHash<QString, QString> &abbreviations)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(abbreviations.value(it.key(), it.key()), it.value());
    return out;
}

// Expects expanded keys, as a short form would itself count as unknown.
QStringList unknownKeys(const QJsonObject &object, const QSet<QString> &known)
{
    QStringList unknown;
    for (const QString &key : object.keys())
        if (!known.contains(key))
            unknown << key;
    return unknown;
}

bool isUrl(const QString &text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

// What a sensor's own keys break, its device and origin aside.
QStringList sensorObjections(const QJsonObject &config)
{
    // Lower-case letters, digits and underscores, with no underscore at either end and no two in a
    // row: "sensor.top_moisture" passes, "sensor.Top" and "sensor.top__moisture" do not.
    static const QRegularExpression entityId(
        QStringLiteral("^sensor\\.(?!_)(?!.*__)[a-z0-9_]+(?<!_)$"));
    static const QRegularExpression wildcard(QStringLiteral("[+#]"));
    QStringList objections;
    for (const QString &key : unknownKeys(config, kSensorKeys))
        objections << QStringLiteral("a sensor takes no \"%1\"").arg(key);
    if (config.contains("default_entity_id") &&
        !entityId.match(config["default_entity_id"].toString()).hasMatch())
        objections << QStringLiteral("default_entity_id is not a sensor's entity id");
    const QString stateTopic = config["state_topic"].toString();
    // A value that is not a string reads as empty here, so it is objected to as well.
    if (stateTopic.isEmpty() || stateTopic.contains(wildcard))
        objections << QStringLiteral("state_topic missing or with a wildcard");
    const QString deviceClass = config["device_class"].toString();
    const QString unit = config["unit_of_measurement"].toString();
    // A class without an entry yields an empty set, so it is refused with whatever unit, or none.
    // A known class needs its unit: "moisture" passes with "%" but not with "g" or with no unit at
    // all.
    if (!deviceClass.isEmpty() && !kUnitsOfClass.value(deviceClass).contains(unit))
        objections << QStringLiteral("device class %1 takes no unit \"%2\"").arg(deviceClass, unit);
    if (config.contains("state_class") && !kStateClasses.contains(config["state_class"].toString()))
        objections << QStringLiteral("no such state class");
    const QString category = config["entity_category"].toString();
    if (config.contains("entity_category") && category != QLatin1String("diagnostic") &&
        category != QLatin1String("config"))
        objections << QStringLiteral("no such entity category");
    // The type is checked first, so the string "30" is refused. A fraction such as 2.5 is refused
    // too, because toInt() gives 0 for a number that is not whole.
    if (config.contains("expire_after") &&
        !(config["expire_after"].isDouble() && config["expire_after"].toInt() > 0))
        objections << QStringLiteral("expire_after is not a positive number of seconds");
    return objections;
}

QStringList deviceObjections(const QJsonObject &device)
{
    QStringList objections;
    for (const QString &key : unknownKeys(device, kDeviceKeys))
        objections << QStringLiteral("a device takes no \"%1\"").arg(key);
    // One of the two is enough. A config without a device arrives here as an empty object, and so
    // gets this objection.
    if (device["identifiers"].toArray().isEmpty() && device["connections"].toArray().isEmpty())
        objections << QStringLiteral("a device without identifiers");
    return objections;
}

QStringList originObjections(const QJsonObject &origin)
{
    QStringList objections;
    // The name is the one key an origin must have; a config without an origin arrives as an empty
    // object and fails here.
    if (origin["name"].toString().isEmpty())
        objections << QStringLiteral("no origin with a name");
    for (const QString &key : unknownKeys(origin, kOriginKeys))
        objections << QStringLiteral("an origin takes no \"%1\"").arg(key);
    if (origin.contains("support_url") && !isUrl(origin["support_url"].toString()))
        objections << QStringLiteral("origin's support_url is not a URL");
    return objections;
}

} // namespace

QStringList homeAssistantObjections(const QString &discoveryPrefix,
                                    const QList<DiscoveredConfig> &configs)
{
    // The prefix is escaped so that a dot in it matches just a dot. The level between "sensor" and
    // the object is optional: both "homeassistant/sensor/m/config" and
    // "homeassistant/sensor/a/m/config" fit.
    const QRegularExpression topicForm(
        QStringLiteral("^%1/sensor/(?:[a-zA-Z0-9_-]+/)?[a-zA-Z0-9_-]+/config$")
            .arg(QRegularExpression::escape(discoveryPrefix)));
    // The sets grow across all the configs, so an id or topic used by two gateways is found when
    // the configs of both are passed in one call.
    QStringList objections;
    QSet<QString> uniqueIds;
    QSet<QString> topics;
    QSet<QString> identifiers;
    QStringList viaDevices;
    for (const DiscoveredConfig &c : configs) {
        QStringList found;
        if (!topicForm.match(c.topic).hasMatch())
            found << QStringLiteral("not a discovery topic");
        if (topics.contains(c.topic))
            found << QStringLiteral("a second config on the topic");
        topics << c.topic;
        // A payload that does not parse gives a null document and an empty config. The checks
        // still run, so on a good topic it collects four objections: the id, the JSON, the device
        // and the origin.
        const QJsonDocument document = QJsonDocument::fromJson(c.payload);
        const QJsonObject config = expanded(document.object(), kAbbreviations);
        const QString uniqueId = config["unique_id"].toString();
        // The second of two equal ids gets the objection, not the first.
        if (uniqueId.isEmpty() || uniqueIds.contains(uniqueId))
            found << QStringLiteral("unique_id \"%1\" missing or not unique").arg(uniqueId);
        uniqueIds << uniqueId;
        const QJsonObject device = expanded(config["device"].toObject(), kDeviceAbbreviations);
        for (const auto &id : device["identifiers"].toArray())
            identifiers << id.toString();
        if (device.contains("via_device"))
            viaDevices << device["via_device"].toString();
        found << (document.isObject() ? sensorObjections(config)
                                      : QStringList{QStringLiteral("not a JSON object")})
              << deviceObjections(device)
              << originObjections(expanded(config["origin"].toObject(), kOriginAbbreviations));
        for (const QString &what : std::as_const(found))
            objections << QStringLiteral("%1: %2").arg(c.topic, what);
    }
    // Checked after the loop, when the identifiers of all the configs are known, so a sensor may
    // come before the gateway it refers to.
    for (const QString &via : std::as_const(viaDevices))
        if (!identifiers.contains(via))
            objections << QStringLiteral("via_device %1 names no device").arg(via);
    return objections;
}
