// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "topics.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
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

// The gateway as it publishes and as Home Assistant is told of it.
struct GatewaySettings
{
    QString id;              // the gateway's, unique on the broker (--gateway-id)
    QString line;            // the line's name, for people
    QString prefix;          // of the topics
    QString discoveryPrefix; // empty: no discovery
    QList<PublishedSensor> sensors;
    QString version;    // of this program
    QString supportUrl; // where its users find help; empty: none
    int baud = 0;
    std::chrono::milliseconds interval{0}; // between rounds of the stations
    // A state no newer than this is shown unavailable; zero: never.
    std::chrono::seconds staleAfter{0};
    bool retainState = false; // states and health kept by the broker for a subscriber to come
};

struct RetainedMessage
{
    QString topic;
    QByteArray payload;
};

// What Home Assistant's MQTT discovery is told: a device for the gateway with its line, rate and
// polling interval, and a device for each sensor, by way of the gateway, with its moisture and
// temperature (and its calibrated moisture where it has one) and, for diagnosis, the health of its
// line; all tied to the gateway's availability. The gateway's id is in every topic and id, so that
// gateways whose sensors share names stay apart.
QList<RetainedMessage> discoveryConfigs(const GatewaySettings &gateway);

// What the gateway's own entities show, retained.
QByteArray gatewayState(const GatewaySettings &gateway);

} // namespace publish
