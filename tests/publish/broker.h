// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

struct mosquitto;

// A mosquitto broker of the test's own, on a free loopback port, with a configuration the test
// writes: anonymous, no persistence. It can be stopped and started again on the same port.
class Broker
{
public:
    Broker();
    ~Broker();
    Broker(const Broker &) = delete;
    Broker &operator=(const Broker &) = delete;

    // Whether it listens; extra lines go into its configuration.
    bool start(const QByteArray &extra = {}, bool anonymous = true);
    void stop();
    int port() const { return m_port; }
    // A port nothing listens on now, for a listener of the extra lines.
    static int freePort();
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(m_port); }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

// A subscriber to every topic, as Home Assistant or Telegraf would be, gathering what it hears.
class Subscriber
{
public:
    struct Message
    {
        QString topic;
        QByteArray payload;
        int qos = 0;
        bool retained = false;
    };

    explicit Subscriber(int port);
    ~Subscriber();
    Subscriber(const Subscriber &) = delete;
    Subscriber &operator=(const Subscriber &) = delete;

    bool subscribed() const;
    QList<Message> messages() const;
    QList<Message> on(const QString &topic) const;

private:
    static void heard(mosquitto *, void *self, const struct mosquitto_message *message);

    mosquitto *m_client = nullptr;
    mutable QMutex m_mutex;
    QList<Message> m_messages;
    bool m_subscribed = false;
};

// A broker of MQTT 3.1.1 only, made of a real one behind it: a connection in MQTT 5 is answered
// "unacceptable protocol version" and closed, as such a broker does; any other is passed on.
class OlderBrokerFront
{
public:
    explicit OlderBrokerFront(int brokerPort);
    int port() const { return m_server.serverPort(); }
    // The connections in MQTT 5 refused.
    int refused() const { return m_refused; }

private:
    void accept(QTcpSocket *client);

    int m_brokerPort;
    QTcpServer m_server;
    int m_refused = 0;
};
