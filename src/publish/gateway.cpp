// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway.h"

#include "mqttclient.h"
#include "spool.h"

namespace publish {

namespace {

// Messages handed to the broker before its acknowledgements are awaited: enough to replay a
// spool quickly, few enough to keep the order cheap to restore after a break.
constexpr int kWindow = 100;
// How long the goodbye may take before the gateway leaves anyway.
constexpr int kGoodbyeMs = 2000;
// A broker closes a connection this soon after taking it, twice in a row, when another client
// connects with the same client id: each takes the connection from the other in turn.
constexpr qint64 kShortLivedMs = 10000;
// A broker that stays away is told again after this long, unless its reason changes sooner.
constexpr qint64 kRetellMs = 60000;

const QByteArray kOnline = QByteArrayLiteral("online");

} // namespace

Gateway::Gateway(MqttClient &client, Spool &spool, GatewaySettings settings, QObject *parent)
    : QObject(parent), m_client(client), m_spool(spool), m_settings(std::move(settings))
{
    connect(&m_client, &MqttClient::connected, this, &Gateway::connected);
    connect(&m_client, &MqttClient::disconnected, this,
            [this](const QString &reason) { disconnected(reason); });
    connect(&m_client, &MqttClient::attemptFailed, this, &Gateway::attemptFailed);
    connect(&m_client, &MqttClient::acknowledged, this, &Gateway::acknowledged);
    connect(&m_client, &MqttClient::publishRefused, this, &Gateway::publishRefused);
    connect(&m_client, &MqttClient::notice, this, &Gateway::news);
    // Made once: a reading every few seconds for months would make them again each time.
    for (const PublishedSensor &sensor : std::as_const(m_settings.sensors)) {
        m_stateTopics.insert(sensor.station, stateTopic(m_settings.prefix, sensor));
        m_healthTopics.insert(sensor.station, healthTopic(m_settings.prefix, sensor));
    }
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, [this] {
        m_client.stop();
        if (m_done)
            std::exchange(m_done, {})();
    });
}

void Gateway::reading(std::uint8_t station, const QByteArray &payload)
{
    const auto topic = m_stateTopics.constFind(station);
    if (topic == m_stateTopics.cend())
        return;
    ++m_taken;
    if (!m_client.isConnected())
        ++m_spooled;
    m_spool.append(*topic, payload);
    pump();
}

void Gateway::health(std::uint8_t station, const QByteArray &payload)
{
    const auto topic = m_healthTopics.constFind(station);
    if (topic != m_healthTopics.cend() && m_client.isConnected())
        m_client.publish(*topic, payload, m_settings.retainState);
}

void Gateway::connected()
{
    m_connection.start();
    m_away = false;
    m_failedAttempts = 0;
    m_toldReason.clear();
    m_told.invalidate();
    emit news(QStringLiteral("connected to the broker"));
    m_client.publish(availabilityTopic(m_settings.prefix, m_settings.id), kOnline, true);
    m_client.publish(gatewayTopic(m_settings.prefix, m_settings.id), gatewayState(m_settings),
                     true);
    if (!m_settings.discoveryPrefix.isEmpty())
        for (const RetainedMessage &config : discoveryConfigs(m_settings))
            m_client.publish(config.topic, config.payload, true);
    pump();
}

void Gateway::disconnected(const QString &reason)
{
    m_away = true;
    ++m_outages;
    emit news(QStringLiteral("the broker went: %1; readings are kept and sent once it is back")
                  .arg(reason));
    if (m_connection.isValid()) {
        m_shortLivedInARow = m_connection.elapsed() < kShortLivedMs ? m_shortLivedInARow + 1 : 0;
        m_connection.invalidate();
    }
    if (m_shortLivedInARow >= 2 && !std::exchange(m_takeoverTold, true))
        emit news(QStringLiteral("the broker closed the connection twice within %1 s of taking "
                                 "it: most likely another client connects with this gateway's "
                                 "client id, and each takes the connection from the other; give "
                                 "each gateway its own --gateway-id (this one is %2)")
                      .arg(kShortLivedMs / 1000)
                      .arg(m_settings.id));
    m_inFlight.clear();
    m_spool.handBack();
}

void Gateway::attemptFailed(const QString &reason)
{
    // A broker not there from the start is an outage as much as one that went.
    if (!std::exchange(m_away, true))
        ++m_outages;
    ++m_failedAttempts;
    if (m_told.isValid() && reason == m_toldReason && m_told.elapsed() < kRetellMs)
        return;
    m_toldReason = reason;
    m_told.start();
    emit news(QStringLiteral("the broker cannot be reached (%1 attempt(s) so far): %2; readings "
                             "are kept and sent once it is")
                  .arg(m_failedAttempts)
                  .arg(reason));
}

void Gateway::acknowledged(int messageId)
{
    if (messageId == m_goodbye && m_done) {
        m_patience.stop();
        m_client.stop();
        std::exchange(m_done, {})();
        return;
    }
    const auto it = m_inFlight.constFind(messageId);
    if (it == m_inFlight.cend())
        return;
    m_spool.acknowledge(it->sequence);
    m_inFlight.erase(it);
    ++m_published;
    pump();
    if (m_done && m_inFlight.isEmpty())
        sayGoodbye();
}

void Gateway::publishRefused(int messageId, const QString &reason)
{
    if (messageId == m_goodbye) {
        acknowledged(messageId);
        return;
    }
    const auto it = m_inFlight.constFind(messageId);
    if (it == m_inFlight.cend())
        return;
    // Sent again it would be refused again: it is done with, and counted.
    m_spool.acknowledge(it->sequence);
    const QString topic = it->topic;
    m_inFlight.erase(it);
    ++m_refused;
    if (!m_refusals.contains(topic + reason)) {
        m_refusals.insert(topic + reason);
        emit news(QStringLiteral("the broker refused the reading on %1: %2; is the topic allowed "
                                 "to this gateway (its access rules)?")
                      .arg(topic, reason));
    }
    pump();
    if (m_done && m_inFlight.isEmpty())
        sayGoodbye();
}

void Gateway::pump()
{
    while (m_client.isConnected() && m_inFlight.size() < kWindow) {
        const auto message = m_spool.take();
        if (!message)
            return;
        const int id = m_client.publish(message->topic, message->payload, m_settings.retainState);
        if (id < 0) {
            m_spool.handBack();
            m_inFlight.clear();
            return;
        }
        m_inFlight.insert(id, {message->sequence, message->topic});
    }
}

void Gateway::finish(std::function<void()> done)
{
    m_done = std::move(done);
    // What the broker has in hand is awaited first, so that it leaves the spool.
    m_patience.start(m_client.isConnected() ? kGoodbyeMs : 0);
    if (m_inFlight.isEmpty())
        sayGoodbye();
}

void Gateway::sayGoodbye()
{
    if (m_goodbye >= 0)
        return;
    m_goodbye = m_client.publish(availabilityTopic(m_settings.prefix, m_settings.id),
                                 QByteArrayLiteral("offline"), true);
}

} // namespace publish
