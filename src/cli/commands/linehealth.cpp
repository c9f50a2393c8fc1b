// SPDX-License-Identifier: GPL-3.0-or-later
#include "linehealth.h"

#include "cli/rows/tally.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace cli {

// Keeps the latest finished exchanges with one sensor and turns them into a compact JSON message.
// ended adds each outcome before it asks whether a message is due, so readings between two
// messages still count in the next; an interrupted exchange changes neither the window nor the
// time last told. snapshot counts the kept outcomes afresh in a new Tally, so nothing has to be
// subtracted when an old one drops out.
std::optional<QByteArray> LineHealth::ended(const master::Outcome &outcome,
                                            std::chrono::steady_clock::time_point now)
{
    if (outcome.interrupted)
        return std::nullopt;
    m_last.push_back(outcome);
    // The bytes in a buffer of their own size: what the line delivered them in is far larger,
    // and a hundred readings of each sensor would keep it.
    m_last.back().bytes = QByteArray(outcome.bytes.constData(), outcome.bytes.size());
    if (m_last.size() > Readings)
        m_last.pop_front();
    if (m_told && now - *m_told < m_period)
        return std::nullopt;
    m_told = now;
    return snapshot();
}

QByteArray LineHealth::snapshot() const
{
    Tally tally;
    for (const master::Outcome &outcome : m_last) {
        tally.sent();
        tally.ended(outcome);
    }
    const auto readings = qint64(m_last.size());
    const std::optional<double> median = tally.latencies().medianMs();
    // One decimal: 2 answers of 3 make 666.67, rounded 667, so 66.7. No readings give null instead
    // of a division by zero.
    const QJsonObject health{
        {QStringLiteral("readings"), readings},
        {QStringLiteral("good_percent"),
         readings > 0
             ? QJsonValue(std::round(1000.0 * double(tally.answeredCount()) / double(readings)) /
                          10.0)
             : QJsonValue()},
        {QStringLiteral("timeouts"), tally.failuresOf(QStringLiteral("timeout"))},
        {QStringLiteral("crc_errors"), tally.failuresOf(QStringLiteral("crc"))},
        {QStringLiteral("latency_median_ms"),
         median ? QJsonValue(std::round(*median * 10.0) / 10.0) : QJsonValue()},
    };
    return QJsonDocument(health).toJson(QJsonDocument::Compact);
}

} // namespace cli
