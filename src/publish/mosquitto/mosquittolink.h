// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/brokerlink.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct mosquitto;

namespace publish::mosquitto {

// The connection on a network thread of its own, which connects, keeps the connection and
// makes it again when it breaks. libmosquitto's callbacks run on that thread; what they tell is
// handed to the thread that made the link.
class MosquittoLink : public QObject, public BrokerLink
{
    Q_OBJECT

public:
    MosquittoLink(const BrokerSettings &settings, BrokerLink::Listener &listener);
    ~MosquittoLink() override;
    MosquittoLink(const MosquittoLink &) = delete;
    MosquittoLink &operator=(const MosquittoLink &) = delete;

    bool start(QString *error) override;
    int publish(const QString &topic, const QByteArray &payload, bool retain) override;
    void stop() override;

private:
    // Only a TLS handshake tells something in the log that no return code tells, why a
    // certificate failed. With a log callback set, libmosquitto formats a line for every
    // packet, so it is set only while a TLS connection is being made.
    static void hearLog(::mosquitto *client, bool tls, bool connecting);
    static void logged(::mosquitto *client, void *self, int level, const char *text);
    static void connackArrived(::mosquitto *client, void *self, int code);

    // The network thread: attempt after attempt until stopped or refused.
    void run();
    // One attempt, and the connection it made until it went: why it ended.
    QString attempt();
    // False when stopped meanwhile.
    bool pause(std::chrono::milliseconds delay);
    bool stopping();
    void tell(const QString &reason, bool refused);

    BrokerSettings m_settings;
    BrokerLink::Listener &m_listener;
    ::mosquitto *m_client = nullptr;
    bool m_connected = false; // as the event loop knows it
    std::thread m_network;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false; // under m_mutex
    std::atomic<bool> m_refused{false};
    // The network thread's own.
    int m_protocol = 0;
    bool m_answered = false;    // the broker took this attempt's connection
    bool m_fallingBack = false; // it refused MQTT 5, and is asked again in MQTT 3.1.1
};

class Factory : public QObject, public BrokerLinkFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HV_BROKER_LINK_FACTORY_IID)
    Q_INTERFACES(publish::BrokerLinkFactory)

public:
    std::unique_ptr<BrokerLink> make(const BrokerSettings &settings,
                                     BrokerLink::Listener &listener) override;
};

} // namespace publish::mosquitto
