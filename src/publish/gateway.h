// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "discovery.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

namespace publish {

class MqttClient;
class Spool;

// From readings to the broker: each reading goes into the spool and from there, in order, to
// the broker at QoS 1, leaving the spool when the broker acknowledges it. On every connection the
// gateway says it is online, tells what it is and tells Home Assistant its sensors; it leaves
// offline.
class Gateway : public QObject
{
    Q_OBJECT

public:
    Gateway(MqttClient &client, Spool &spool, GatewaySettings settings, QObject *parent = nullptr);

    void reading(std::uint8_t station, const QByteArray &payload);
    // How the station's line has done lately: a snapshot for a dashboard, published while
    // connected and not kept for later, since the next one says more.
    void health(std::uint8_t station, const QByteArray &payload);
    // Says offline and waits a moment for the broker to have it, then disconnects; done follows.
    void finish(std::function<void()> done);

    qint64 taken() const { return m_taken; }
    qint64 published() const { return m_published; }
    qint64 spooled() const { return m_spooled; }
    qint64 outages() const { return m_outages; }
    // Readings the broker answered for and did not take.
    qint64 refused() const { return m_refused; }

signals:
    // For a person watching: the connection came or went.
    void news(const QString &text);

private:
    void connected();
    void disconnected(const QString &reason);
    void attemptFailed(const QString &reason);
    void acknowledged(int messageId);
    void publishRefused(int messageId, const QString &reason);
    void pump();
    void sayGoodbye();

    MqttClient &m_client;
    Spool &m_spool;
    GatewaySettings m_settings;
    QHash<std::uint8_t, QString> m_stateTopics;  // by station
    QHash<std::uint8_t, QString> m_healthTopics; // by station
    struct InFlight
    {
        qint64 sequence = 0; // in the spool
        QString topic;
    };
    QHash<int, InFlight> m_inFlight; // by message id
    int m_goodbye = -1;              // the offline message's id
    std::function<void()> m_done;
    QTimer m_patience;
    bool m_away = false; // the broker is not connected, and that is counted as an outage
    int m_failedAttempts = 0;
    QString m_toldReason; // of the last failed attempt told
    QElapsedTimer m_told;
    QSet<QString> m_refusals;   // topic and reason, each told once
    QElapsedTimer m_connection; // since the broker took the gateway, while it has it
    int m_shortLivedInARow = 0;
    bool m_takeoverTold = false;
    qint64 m_taken = 0;
    qint64 m_published = 0;
    qint64 m_spooled = 0;
    qint64 m_outages = 0;
    qint64 m_refused = 0;
};

} // namespace publish
