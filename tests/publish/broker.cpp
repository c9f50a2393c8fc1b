// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker.h"

#include "eventloop.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <mosquitto.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The connect itself is the test: it succeeds as soon as anything accepts on the port, so start()
// also looks at the state of its own process. It blocks for up to 200 ms.
bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

int Broker::freePort()
{
    // Port 0 lets the system choose. The server closes on return, so the number is free at that
    // moment but not reserved, and should be bound soon.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The port is chosen once for the object's life, so url() holds before start() and a client can be
// pointed at a broker that comes later.
Broker::Broker() : m_port(freePort())
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

Broker::~Broker()
{
    stop();
}

bool Broker::start(const QByteArray &extra, bool anonymous)
{
    const QString config = m_folder.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(config);
    // Opening for writing empties the file, so a second start() keeps nothing of the first one's
    // extra lines.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Started by root, mosquitto would become the user mosquitto, who may not read the test's
    // files: it stays whoever runs the test.
    const passwd *user = ::getpwuid(::geteuid());
    file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous %2\npersistence false\n"
                              "user %3\nlog_type error\nlog_type warning\n")
                   .arg(m_port)
                   .arg(anonymous ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(QString::fromLocal8Bit(user ? user->pw_name : "mosquitto"))
                   .toUtf8() +
               extra);
    file.close();
    m_process.start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), config});
    // The wait ends on either outcome, a port that answers or a process that has died, say of a
    // bad extra line; the last condition tells the two apart.
    return m_process.waitForStarted() &&
           runUntil([this] { return listening(m_port) || m_process.state() != QProcess::Running; },
                    10000) &&
           m_process.state() == QProcess::Running;
}

void Broker::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // After kill() this waits for the process to be gone, so that a later start() finds the
    // QProcess idle; if the first wait already saw the end, it returns at once.
    m_process.waitForFinished(5000);
}

Subscriber::Subscriber(int port)
{
    mosquitto_lib_init();
    m_client = mosquitto_new(nullptr, true, this);
    // The callbacks are set before the network thread starts, as they run on that thread, with the
    // pointer given to mosquitto_new as their self.
    mosquitto_message_callback_set(m_client, &Subscriber::heard);
    mosquitto_subscribe_callback_set(m_client, [](mosquitto *, void *self, int, int, const int *) {
        auto *subscriber = static_cast<Subscriber *>(self);
        const QMutexLocker lock(&subscriber->m_mutex);
        subscriber->m_subscribed = true;
    });
    // Subscribing on each connect renews the subscription after a reconnect, as a clean session
    // keeps none. "#" does not match topics that begin with "$".
    mosquitto_connect_callback_set(m_client, [](mosquitto *client, void *, int code) {
        if (code == 0)
            mosquitto_subscribe(client, nullptr, "#", 1);
    });
    mosquitto_connect_async(m_client, "127.0.0.1", port, 30);
    mosquitto_loop_start(m_client);
}

Subscriber::~Subscriber()
{
    mosquitto_disconnect(m_client);
    // The thread must have ended before the client is destroyed, and before the mutex and the list
    // go, since heard() uses both.
    mosquitto_loop_stop(m_client, true);
    mosquitto_destroy(m_client);
}

void Subscriber::heard(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *subscriber = static_cast<Subscriber *>(self);
    const QMutexLocker lock(&subscriber->m_mutex);
    subscriber->m_messages.append(
        {QString::fromUtf8(message->topic),
         QByteArray(static_cast<const char *>(message->payload), message->payloadlen), message->qos,
         message->retain});
}

bool Subscriber::subscribed() const
{
    const QMutexLocker lock(&m_mutex);
    return m_subscribed;
}

QList<Subscriber::Message> Subscriber::messages() const
{
    // The caller gets a copy taken under the lock, so it can go through the list while the network
    // thread appends.
    const QMutexLocker lock(&m_mutex);
    return m_messages;
}

QList<Subscriber::Message> Subscriber::on(const QString &topic) const
{
    QList<Message> found;
    for (const Message &m : messages())
        if (m.topic == topic)
            found << m;
    return found;
}

OlderBrokerFront::OlderBrokerFront(int brokerPort) : m_brokerPort(brokerPort)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection())
            accept(client);
    });
}

void OlderBrokerFront::accept(QTcpSocket *client)
{
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
        if (client->property("upstream").isValid())
            return;
        // CONNECT: its fixed header, the remaining length in one to four bytes, "\0\4MQTT" and
        // the protocol level.
        const QByteArray head = client->peek(16);
        qsizetype lengthBytes = 1;
        // A set top bit means another length byte follows. A remaining length of 20 is one byte,
        // which puts the level at index 8; 200 is the two bytes C8 01, which put it at 9. The
        // highest index is 11, within the 16 bytes peeked.
        while (lengthBytes < 4 && head.size() > lengthBytes && (head[lengthBytes] & 0x80))
            ++lengthBytes;
        const qsizetype levelAt = 1 + lengthBytes + 6;
        if (head.size() <= levelAt)
            return;
        if (head[levelAt] == 5) {
            ++m_refused;
            // The length is given because the third byte is zero, where a plain string would end.
            client->write(QByteArray("\x20\x02\x00\x01", 4));
            client->disconnectFromHost();
            return;
        }
        auto *upstream = new QTcpSocket(client);
        // Marks the connection as judged, so the handler above leaves later data to the relay. The
        // CONNECT was only peeked at, so it is still in the buffer and goes upstream first, once
        // that socket is connected.
        client->setProperty("upstream", true);
        QObject::connect(upstream, &QTcpSocket::connected, client,
                         [client, upstream] { upstream->write(client->readAll()); });
        QObject::connect(upstream, &QTcpSocket::readyRead, client,
                         [client, upstream] { client->write(upstream->readAll()); });
        QObject::connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
            if (upstream->state() == QAbstractSocket::ConnectedState)
                upstream->write(client->readAll());
        });
        QObject::connect(upstream, &QTcpSocket::disconnected, client,
                         &QTcpSocket::disconnectFromHost);
        QObject::connect(client, &QTcpSocket::disconnected, upstream,
                         &QTcpSocket::disconnectFromHost);
        upstream->connectToHost(QHostAddress::LocalHost, quint16(m_brokerPort));
    });
}
