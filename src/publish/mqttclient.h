#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

struct mosquitto;

namespace publish {

// How to reach the broker, and who the gateway is to it.
struct BrokerSettings
{
    QString host;
    int port = 1883;
    bool tls = false;
    QString caFile;        // empty: the system's store
    bool insecure = false; // TLS without checking the host name
    QString clientId;
    QString username;
    QString password;
    // Published by the broker when the gateway goes without saying goodbye.
    QString willTopic;
    QByteArray willPayload;
};

// An MQTT client on libmosquitto's own network thread, which connects, reconnects with a
// growing delay and keeps the keep-alive while the event loop polls the line. What it hears is
// handed to the event loop as signals; publish() may be called from the event loop at any time.
class MqttClient : public QObject
{
    Q_OBJECT

public:
    explicit MqttClient(const BrokerSettings &settings, QObject *parent = nullptr);
    ~MqttClient() override;
    MqttClient(const MqttClient &) = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    // Starts connecting; false, with the reason in *error, for settings libmosquitto refuses
    // (a CA file that does not load, a client id it does not take).
    bool start(QString *error);
    bool isConnected() const { return m_connected; }

    // The message id, or -1 when it was not taken (not connected).
    int publish(const QString &topic, const QByteArray &payload, bool retain);
    // Says goodbye; the will is not published.
    void stop();

signals:
    void connected();
    // refused: the broker answered and said no (a bad password), which retrying does not mend.
    void disconnected(const QString &reason, bool refused);
    // The broker has the message of this id (QoS 1).
    void acknowledged(int messageId);

private:
    bool connectOrRetry(QString *error);
    void onConnect(int code);
    void onError(const QString &text);
    void onDisconnect(int code);

    BrokerSettings m_settings;
    mosquitto *m_client = nullptr;
    bool m_connected = false;
    bool m_running = false;
    bool m_tlsRefused = false;
    QTimer m_retry;
    std::chrono::milliseconds m_retryDelay{1000};
};

} // namespace publish
