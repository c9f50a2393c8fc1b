// SPDX-License-Identifier: GPL-3.0-or-later
#include "mosquittolink.h"

#include <QMetaObject>
#include <mosquitto.h>

namespace publish::mosquitto {

namespace {

constexpr int kKeepAliveSeconds = 30;
// From a second up to a minute between attempts: a broker back soon is found soon, one away for
// long is not hammered.
constexpr unsigned kFirstDelaySeconds = 1;
constexpr unsigned kLongestDelaySeconds = 60;
constexpr int kQos = 1;

// libmosquitto is set up once for the program, and never torn down while a client may live.
void initialiseOnce()
{
    static const int done = mosquitto_lib_init();
    Q_UNUSED(done);
}

// libmosquitto's sentences end in a full stop; ours go on after them.
QString errorText(int code)
{
    QString text = QString::fromUtf8(mosquitto_strerror(code));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

MosquittoLink::MosquittoLink(const BrokerSettings &settings, BrokerLink::Listener &listener)
    : m_settings(settings), m_listener(listener)
{
    initialiseOnce();
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        QString error;
        if (!connectOrRetry(&error))
            m_listener.onDisconnected(error, true);
    });
    m_client = mosquitto_new(settings.clientId.isEmpty() ? nullptr : qPrintable(settings.clientId),
                             true, this);
    if (!m_client)
        return;
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    hearLog(m_client, settings.tls, true);
    // Called on the network thread: the news goes to the event loop's thread.
    mosquitto_connect_callback_set(m_client, [](::mosquitto *client, void *self, int code) {
        auto *link = static_cast<MosquittoLink *>(self);
        hearLog(client, link->m_settings.tls, code != 0);
        QMetaObject::invokeMethod(link, [link, code] { link->onConnect(code); });
    });
    mosquitto_disconnect_callback_set(m_client, [](::mosquitto *client, void *self, int code) {
        auto *link = static_cast<MosquittoLink *>(self);
        hearLog(client, link->m_settings.tls, true);
        QMetaObject::invokeMethod(link, [link, code] { link->onDisconnect(code); });
    });
    mosquitto_publish_callback_set(m_client, [](::mosquitto *, void *self, int messageId) {
        auto *link = static_cast<MosquittoLink *>(self);
        QMetaObject::invokeMethod(
            link, [link, messageId] { link->m_listener.onAcknowledged(messageId); });
    });
}

MosquittoLink::~MosquittoLink()
{
    if (!m_client)
        return;
    if (m_running)
        mosquitto_loop_stop(m_client, true);
    mosquitto_destroy(m_client);
}

void MosquittoLink::hearLog(::mosquitto *client, bool tls, bool connecting)
{
    mosquitto_log_callback_set(client, tls && connecting ? logged : nullptr);
}

void MosquittoLink::logged(::mosquitto * /*client*/, void *self, int level, const char *text)
{
    if (!(level & MOSQ_LOG_ERR))
        return;
    auto *link = static_cast<MosquittoLink *>(self);
    const QString error = QString::fromUtf8(text);
    QMetaObject::invokeMethod(link, [link, error] { link->onError(error); });
}

bool MosquittoLink::start(QString *error)
{
    if (!m_client) {
        *error =
            QStringLiteral("the MQTT client could not be made: %1").arg(errorText(MOSQ_ERR_NOMEM));
        return false;
    }
    const BrokerSettings &s = m_settings;
    int rc = MOSQ_ERR_SUCCESS;
    if (!s.username.isEmpty())
        rc = mosquitto_username_pw_set(m_client, qPrintable(s.username),
                                       s.password.isEmpty() ? nullptr
                                                            : s.password.toUtf8().constData());
    if (rc == MOSQ_ERR_SUCCESS && !s.willTopic.isEmpty())
        rc = mosquitto_will_set(m_client, qPrintable(s.willTopic), int(s.willPayload.size()),
                                s.willPayload.constData(), kQos, true);
    if (rc == MOSQ_ERR_SUCCESS && s.tls) {
        if (s.caFile.isEmpty())
            rc = mosquitto_int_option(m_client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        else
            rc = mosquitto_tls_set(m_client, qPrintable(s.caFile), nullptr, nullptr, nullptr,
                                   nullptr);
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_tls_insecure_set(m_client, s.insecure);
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        *error = errorText(rc);
        return false;
    }
    mosquitto_reconnect_delay_set(m_client, kFirstDelaySeconds, kLongestDelaySeconds, true);
    return connectOrRetry(error);
}

bool MosquittoLink::connectOrRetry(QString *error)
{
    // Once a connection has begun, the network thread keeps it, and makes it again when it
    // breaks; a broker that refuses the first one outright is tried again from here.
    const int rc = mosquitto_connect_async(m_client, qPrintable(m_settings.host), m_settings.port,
                                           kKeepAliveSeconds);
    if (rc == MOSQ_ERR_ERRNO) {
        m_retry.start(m_retryDelay);
        m_retryDelay =
            std::min(2 * m_retryDelay, std::chrono::milliseconds(kLongestDelaySeconds * 1000));
        return true;
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        *error = errorText(rc);
        return false;
    }
    const int started = mosquitto_loop_start(m_client);
    if (started != MOSQ_ERR_SUCCESS) {
        *error = errorText(started);
        return false;
    }
    m_running = true;
    return true;
}

int MosquittoLink::publish(const QString &topic, const QByteArray &payload, bool retain)
{
    if (!m_connected)
        return -1;
    int messageId = -1;
    const int rc = mosquitto_publish(m_client, &messageId, qPrintable(topic), int(payload.size()),
                                     payload.constData(), kQos, retain);
    return rc == MOSQ_ERR_SUCCESS ? messageId : -1;
}

void MosquittoLink::stop()
{
    m_retry.stop();
    if (!m_running)
        return;
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, false);
    m_running = false;
    m_connected = false;
}

void MosquittoLink::onConnect(int code)
{
    if (code != 0) {
        // The broker said no; the network thread would ask again and again.
        m_listener.onDisconnected(QString::fromUtf8(mosquitto_connack_string(code)), true);
        return;
    }
    m_connected = true;
    m_listener.onConnected();
}

void MosquittoLink::onError(const QString &text)
{
    // A broker whose certificate does not hold up is not the broker asked for: trying again
    // cannot mend that, and the network thread has given up on it already.
    if (m_tlsRefused || !text.contains(QLatin1String("certificate verify failed")))
        return;
    m_tlsRefused = true;
    m_listener.onDisconnected(QStringLiteral("its TLS certificate does not verify (%1): is "
                                             "--cafile the CA that signed it, and is HOST the "
                                             "name in it?")
                                  .arg(text),
                              true);
}

void MosquittoLink::onDisconnect(int code)
{
    const bool was = m_connected;
    m_connected = false;
    if (was)
        m_listener.onDisconnected(code == 0 ? QStringLiteral("disconnected") : errorText(code),
                                  false);
}

std::unique_ptr<BrokerLink> Factory::make(const BrokerSettings &settings,
                                          BrokerLink::Listener &listener)
{
    return std::make_unique<MosquittoLink>(settings, listener);
}

} // namespace publish::mosquitto
