// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "brokerlink.h"

#include <QObject>
#include <memory>

namespace publish {

// An MQTT client whose network work runs on a thread of its own (the MQTT plugin's), which
// connects, reconnects and keeps the keep-alive while the event loop polls the line. What it
// hears comes as signals; publish() may be called from the event loop at any time.
class MqttClient : public QObject, private BrokerLink::Listener
{
    Q_OBJECT

public:
    explicit MqttClient(BrokerSettings settings, QObject *parent = nullptr);
    ~MqttClient() override;
    MqttClient(const MqttClient &) = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    // Loads the MQTT plugin and starts connecting; false, with the reason in *error, when the
    // plugin is missing or the settings cannot work.
    bool start(QString *error);
    bool isConnected() const { return m_connected; }

    // The message id, or -1 when it was not taken (not connected).
    int publish(const QString &topic, const QByteArray &payload, bool retain);
    // Says goodbye; the will is not published.
    void stop();

signals:
    void connected();
    // The connection went, or the broker refused the gateway: it answered and said no (a bad
    // password), which retrying does not mend.
    void disconnected(const QString &reason, bool refused);
    // An attempt to connect failed; the next follows by itself.
    void attemptFailed(const QString &reason);
    // The broker has the message of this id (QoS 1).
    void acknowledged(int messageId);
    // The broker did not take the message of this id, and said why.
    void publishRefused(int messageId, const QString &reason);
    void notice(const QString &text);

private:
    void onConnected() override;
    void onDisconnected(const QString &reason, bool refused) override;
    void onAcknowledged(int messageId) override;
    void onRefused(int messageId, const QString &reason) override;
    void onNotice(const QString &text) override;

    BrokerSettings m_settings;
    std::unique_ptr<BrokerLink> m_link;
    bool m_connected = false;
};

} // namespace publish
