// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <memory>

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

// The connection to a broker, as the MQTT plugin makes it. Its news reaches the listener on the
// thread that made it.
class BrokerLink
{
public:
    class Listener
    {
    public:
        virtual void onConnected() = 0;
        // The connection went, or an attempt to make it failed; the link tries again by itself
        // unless refused: the broker answered and said no (a bad password), which retrying does
        // not mend.
        virtual void onDisconnected(const QString &reason, bool refused) = 0;
        // The broker has the message of this id (QoS 1).
        virtual void onAcknowledged(int messageId) = 0;
        // The broker answered for the message of this id and did not take it (MQTT 5 tells, an
        // access rule that denies its topic for one); reason says why.
        virtual void onRefused(int messageId, const QString &reason) = 0;
        // What a person should know and that changes nothing to do: a broker that speaks an
        // older MQTT.
        virtual void onNotice(const QString &text) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~BrokerLink() = default;
    // Starts connecting; false, with the reason in *error, for settings that cannot work (a CA
    // file that does not load, a client id the library does not take).
    virtual bool start(QString *error) = 0;
    // The message id, or -1 when it was not taken (not connected).
    virtual int publish(const QString &topic, const QByteArray &payload, bool retain) = 0;
    // Says goodbye; the will is not published.
    virtual void stop() = 0;
};

class BrokerLinkFactory
{
public:
    virtual ~BrokerLinkFactory() = default;
    virtual std::unique_ptr<BrokerLink> make(const BrokerSettings &settings,
                                             BrokerLink::Listener &listener) = 0;
};

} // namespace publish

#define HV_BROKER_LINK_FACTORY_IID "io.github.hv7140k.BrokerLinkFactory/2"
Q_DECLARE_INTERFACE(publish::BrokerLinkFactory, HV_BROKER_LINK_FACTORY_IID)
