// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace publish {

// A sensor as the gateway publishes it: a stable id from the line and the station, or the name
// it was given, which makes its topics.
struct PublishedSensor
{
    std::uint8_t station = 1;
    QString id;   // in topics: "ttyUSB0_1", or the name
    QString name; // for people: "ttyUSB0 station 1", or the name
    // Its readings carry a calibrated moisture too (publish --soil).
    bool calibrated = false;
};

// The sensors of a line, named by --name where given.
QList<PublishedSensor> publishedSensors(const QString &gateway, const QList<std::uint8_t> &stations,
                                        const QList<std::pair<std::uint8_t, QString>> &names);

// A topic level made of the line's name: letters, digits, '-' and '_', others '_'.
QString topicLevel(const QString &text);

QString stateTopic(const QString &prefix, const PublishedSensor &sensor);
QString availabilityTopic(const QString &prefix, const QString &gateway);

struct RetainedMessage
{
    QString topic;
    QByteArray payload;
};

// Home Assistant's MQTT discovery: one config for each sensor's moisture and temperature, and
// its calibrated moisture where it has one, a device per sensor, tied to the gateway's
// availability.
QList<RetainedMessage> discoveryConfigs(const QString &discoveryPrefix, const QString &prefix,
                                        const QString &gateway, const QString &line,
                                        const PublishedSensor &sensor);

} // namespace publish
