// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/brokerlink.h"

#include <QObject>
#include <QTimer>
#include <chrono>

struct mosquitto;

namespace publish::mosquitto {

// The connection on libmosquitto's own network thread. Its callbacks run on that thread; what
// they tell is handed to the thread that made the link.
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

    bool connectOrRetry(QString *error);
    void onConnect(int code);
    void onError(const QString &text);
    void onDisconnect(int code);

    BrokerSettings m_settings;
    BrokerLink::Listener &m_listener;
    ::mosquitto *m_client = nullptr;
    bool m_connected = false;
    bool m_running = false;
    bool m_tlsRefused = false;
    QTimer m_retry;
    std::chrono::milliseconds m_retryDelay{1000};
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
