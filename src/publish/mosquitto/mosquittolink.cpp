// SPDX-License-Identifier: GPL-3.0-or-later
#include "mosquittolink.h"

#include <QMetaObject>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <optional>

namespace publish::mosquitto {

using namespace std::chrono;

namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr int kQos = 1;
// The network thread's longest wait on the socket, and so how soon it sees a broker that never
// answers or the end of the goodbye's time.
constexpr int kLoopMs = 200;
// A broker that has not taken the connection by then is not there.
constexpr auto kAnswerTime = 10s;
// What a stop gives the goodbye to leave.
constexpr auto kGoodbyeTime = 1s;
// A connection that lasted this long was no failed attempt: the delays start afresh after it.
constexpr auto kLasting = 30s;
// Between attempts. Trying a broker that is not there costs little, so it is looked for every
// second at most, and found soon after it is back; one that takes the connection and lets it go
// again is given longer and longer, up to a minute.
constexpr milliseconds kFirstDelay = 250ms;
constexpr milliseconds kDelayWhileAway = 1s;
constexpr milliseconds kLongestDelay = 60s;

// libmosquitto is set up once for the program, and never torn down while a client may live.
void initialiseOnce()
{
    static const int done = mosquitto_lib_init();
    Q_UNUSED(done);
}

// libmosquitto's sentences end in a full stop; ours go on after them.
QString withoutFullStop(const char *sentence)
{
    QString text = QString::fromUtf8(sentence);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// errno, for a code that says to look there, is read at once.
QString errorText(int code)
{
    return code == MOSQ_ERR_ERRNO ? qt_error_string(errno)
                                  : withoutFullStop(mosquitto_strerror(code));
}

// Anywhere in the upper half of the delay, so that gateways a broker lost together do not all
// come back in the same instant.
milliseconds delayAfter(int failures, bool answered)
{
    const milliseconds longest = answered ? kLongestDelay : kDelayWhileAway;
    const milliseconds full =
        std::min<milliseconds>(longest, kFirstDelay * (1 << std::min(failures, 16)));
    const qint64 half = full.count() / 2;
    return milliseconds(half + QRandomGenerator::global()->bounded(half + 1));
}

} // namespace

MosquittoLink::MosquittoLink(const BrokerSettings &settings, BrokerLink::Listener &listener)
    : m_settings(settings), m_listener(listener)
{
    initialiseOnce();
    m_client = mosquitto_new(settings.clientId.isEmpty() ? nullptr : qPrintable(settings.clientId),
                             true, this);
    if (!m_client)
        return;
    // MQTT 5, in which a broker says why it did not take a message.
    m_protocol = MQTT_PROTOCOL_V5;
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, m_protocol);
    mosquitto_connect_v5_callback_set(
        m_client, [](::mosquitto *client, void *self, int code, int, const mosquitto_property *) {
            connackArrived(client, self, code);
        });
    mosquitto_publish_v5_callback_set(m_client, [](::mosquitto *, void *self, int messageId,
                                                   int code, const mosquitto_property *) {
        auto *link = static_cast<MosquittoLink *>(self);
        if (code < MQTT_RC_UNSPECIFIED) {
            QMetaObject::invokeMethod(
                link, [link, messageId] { link->m_listener.onAcknowledged(messageId); });
            return;
        }
        const QString reason = QStringLiteral("%1 (MQTT reason code %2)")
                                   .arg(withoutFullStop(mosquitto_reason_string(code)))
                                   .arg(code);
        QMetaObject::invokeMethod(
            link, [link, messageId, reason] { link->m_listener.onRefused(messageId, reason); });
    });
}

MosquittoLink::~MosquittoLink()
{
    stop();
    if (m_client)
        mosquitto_destroy(m_client);
}

void MosquittoLink::hearLog(::mosquitto *client, bool tls, bool connecting)
{
    mosquitto_log_callback_set(client, tls && connecting ? logged : nullptr);
}

void MosquittoLink::logged(::mosquitto * /*client*/, void *self, int level, const char *text)
{
    // A broker whose certificate does not hold up is not the broker asked for: trying again
    // cannot mend that.
    auto *link = static_cast<MosquittoLink *>(self);
    if (!(level & MOSQ_LOG_ERR) || !QByteArrayView(text).contains("certificate verify failed") ||
        link->m_refused.exchange(true))
        return;
    link->tell(QStringLiteral("its TLS certificate does not verify (%1): is --cafile the CA that "
                              "signed it, and is HOST the name in it?")
                   .arg(QString::fromUtf8(text)),
               true);
}

void MosquittoLink::connackArrived(::mosquitto *client, void *self, int code)
{
    auto *link = static_cast<MosquittoLink *>(self);
    hearLog(client, link->m_settings.tls, code != 0);
    if (code == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION && link->m_protocol == MQTT_PROTOCOL_V5) {
        link->m_protocol = MQTT_PROTOCOL_V311;
        mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, link->m_protocol);
        link->m_fallingBack = true;
        const QString text =
            QStringLiteral("the broker %1:%2 does not speak MQTT 5: the gateway speaks MQTT "
                           "3.1.1 to it, in which a broker cannot say that it refused a reading "
                           "(an access rule that denies its topic), so such a reading counts as "
                           "published")
                .arg(link->m_settings.host)
                .arg(link->m_settings.port);
        QMetaObject::invokeMethod(link, [link, text] { link->m_listener.onNotice(text); });
        return;
    }
    if (code != 0) {
        // The broker said no; asking again would hear the same.
        link->m_refused = true;
        link->tell(withoutFullStop(link->m_protocol == MQTT_PROTOCOL_V5
                                       ? mosquitto_reason_string(code)
                                       : mosquitto_connack_string(code)),
                   true);
        return;
    }
    link->m_answered = true;
    QMetaObject::invokeMethod(link, [link] {
        link->m_connected = true;
        link->m_listener.onConnected();
    });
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
    // Messages are handed over from the event loop while the network thread waits on the
    // socket.
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_threaded_set(m_client, true);
    if (rc != MOSQ_ERR_SUCCESS) {
        *error = errorText(rc);
        return false;
    }
    if (!m_network.joinable())
        m_network = std::thread([this] { run(); });
    return true;
}

void MosquittoLink::run()
{
    int failures = 0;
    while (!m_refused) {
        const auto began = steady_clock::now();
        const QString reason = attempt();
        if (stopping() || m_refused)
            return;
        if (std::exchange(m_fallingBack, false))
            continue;
        tell(reason, false);
        if (m_answered && steady_clock::now() - began >= kLasting)
            failures = 0;
        if (!pause(delayAfter(failures++, m_answered)))
            return;
    }
}

QString MosquittoLink::attempt()
{
    m_answered = false;
    hearLog(m_client, m_settings.tls, true);
    int rc = mosquitto_connect_async(m_client, qPrintable(m_settings.host), m_settings.port,
                                     kKeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS)
        return errorText(rc);
    const auto began = steady_clock::now();
    std::optional<steady_clock::time_point> stopped;
    while ((rc = mosquitto_loop(m_client, kLoopMs, 1)) == MOSQ_ERR_SUCCESS) {
        const auto now = steady_clock::now();
        if (stopping()) {
            // The goodbye (DISCONNECT) is on its way; the loop ends once it is out.
            if (!stopped)
                stopped = now;
            else if (now - *stopped > kGoodbyeTime)
                return {};
        } else if (!m_answered && !m_refused && now - began > kAnswerTime) {
            mosquitto_disconnect(m_client);
            return QStringLiteral("no answer within %1 s")
                .arg(duration_cast<seconds>(kAnswerTime).count());
        }
    }
    return errorText(rc);
}

bool MosquittoLink::pause(milliseconds delay)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, delay, [this] { return m_stopping; });
}

bool MosquittoLink::stopping()
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

void MosquittoLink::tell(const QString &reason, bool refused)
{
    QMetaObject::invokeMethod(this, [this, reason, refused] {
        m_connected = false;
        m_listener.onDisconnected(reason, refused);
    });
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
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_network.joinable()) {
        mosquitto_disconnect(m_client);
        m_network.join();
    }
    m_connected = false;
}

std::unique_ptr<BrokerLink> Factory::make(const BrokerSettings &settings,
                                          BrokerLink::Listener &listener)
{
    return std::make_unique<MosquittoLink>(settings, listener);
}

} // namespace publish::mosquitto
