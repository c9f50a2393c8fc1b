// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqttclient.h"

#include "plugins/plugin.h"

#include <utility>

namespace publish {

// Passes calls on to a broker link made by a plugin and turns what the link reports back, as its
// listener, into signals; m_connected follows those reports and gates publishing.
MqttClient::MqttClient(BrokerSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings))
{}

MqttClient::~MqttClient() = default;

bool MqttClient::start(QString *error)
{
    // The link outlives stop(), so a later start() uses the same one.
    if (!m_link) {
        auto *factory = plugins::load<BrokerLinkFactory>(QStringLiteral("hv7140k-mqtt"), error);
        if (!factory)
            return false;
        m_link = factory->make(m_settings, *this);
    }
    return m_link->start(error);
}

int MqttClient::publish(const QString &topic, const QByteArray &payload, bool retain)
{
    return m_link && m_connected ? m_link->publish(topic, payload, retain) : -1;
}

void MqttClient::stop()
{
    if (m_link)
        m_link->stop();
    // The network thread reports no disconnection when it ends for a stop, so the flag is cleared
    // here.
    m_connected = false;
}

void MqttClient::onConnected()
{
    m_connected = true;
    emit connected();
}

void MqttClient::onDisconnected(const QString &reason, bool refused)
{
    // The flag falls before either signal, so slots see isConnected() false. A refusal goes out as
    // disconnected even when no connection stood.
    if (!std::exchange(m_connected, false) && !refused)
        emit attemptFailed(reason);
    else
        emit disconnected(reason, refused);
}

void MqttClient::onAcknowledged(int messageId)
{
    emit acknowledged(messageId);
}

void MqttClient::onRefused(int messageId, const QString &reason)
{
    emit publishRefused(messageId, reason);
}

void MqttClient::onNotice(const QString &text)
{
    emit notice(text);
}

} // namespace publish
