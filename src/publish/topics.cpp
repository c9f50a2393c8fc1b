// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics.h"

#include "discovery.h"

#include <QRegularExpression>

namespace publish {

namespace {
constexpr qsizetype kLongestGatewayId = 64;
} // namespace

// Replaces one for one, so the length stays: "a/b c" becomes "a_b_c", and an accented letter
// becomes '_' too. Different names can therefore give the same level.
QString topicLevel(const QString &text)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    QString level = text;
    return level.replace(other, QStringLiteral("_"));
}

QString defaultGatewayId(const QString &hostName, const QString &lineLevel)
{
    // The host's name without its domain: "pi.local" and "pi" are one host.
    const QString host = hostName.section(QLatin1Char('.'), 0, 0);
    // The '-' keeps the id from being empty, and the cut keeps it within the length isGatewayId()
    // accepts.
    return topicLevel((host.isEmpty() ? QStringLiteral("localhost") : host) + QLatin1Char('-') +
                      lineLevel)
        .left(kLongestGatewayId);
}

bool isGatewayId(const QString &id)
{
    // An id is good when cleaning changes nothing. Empty text would pass that test, hence its own
    // check.
    return !id.isEmpty() && id.size() <= kLongestGatewayId && topicLevel(id) == id;
}

QString stateTopic(const QString &prefix, const PublishedSensor &sensor)
{
    // Both arguments go in at once, so a "%2" inside the prefix stays as it is.
    return QStringLiteral("%1/%2/state").arg(prefix, sensor.id);
}

QString healthTopic(const QString &prefix, const PublishedSensor &sensor)
{
    return QStringLiteral("%1/%2/health").arg(prefix, sensor.id);
}

QString availabilityTopic(const QString &prefix, const QString &gatewayId)
{
    return QStringLiteral("%1/%2/availability").arg(prefix, gatewayId);
}

QString gatewayTopic(const QString &prefix, const QString &gatewayId)
{
    return QStringLiteral("%1/%2/gateway").arg(prefix, gatewayId);
}

} // namespace publish
