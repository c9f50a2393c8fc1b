// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Home Assistant's rules for MQTT discovery of sensors, as its MQTT integration checks a config:
// the topic's form, the keys a sensor takes once abbreviations are expanded (object_id no more),
// the device and origin, the device classes with the units they take, and ids unique across all
// the configs given, of one gateway or several.
struct DiscoveredConfig
{
    QString topic;
    QByteArray payload;
};

// What breaks the rules, one line each; empty when every config would be taken.
QStringList homeAssistantObjections(const QString &discoveryPrefix,
                                    const QList<DiscoveredConfig> &configs);
