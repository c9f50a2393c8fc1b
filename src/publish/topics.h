// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace publish {

// A topic level made of a name: letters, digits, '-' and '_', others '_'. Such a level is also a
// valid MQTT client id, a node or object id of Home Assistant's discovery topics and a unique id.
QString topicLevel(const QString &text);

// Who the gateway is on the broker, by default: the host's own name and the line's, so that two
// hosts whose lines share a name stay apart ("fieldpc-ttyUSB0").
QString defaultGatewayId(const QString &hostName, const QString &lineLevel);
// Whether an id given with --gateway-id is one: 1 to 64 letters, digits, '-' and '_'.
bool isGatewayId(const QString &id);

struct PublishedSensor;

QString stateTopic(const QString &prefix, const PublishedSensor &sensor);
// The health of a sensor's line over its last readings.
QString healthTopic(const QString &prefix, const PublishedSensor &sensor);
QString availabilityTopic(const QString &prefix, const QString &gatewayId);
// What the gateway tells of itself: its version, line, rate and interval.
QString gatewayTopic(const QString &prefix, const QString &gatewayId);

} // namespace publish
