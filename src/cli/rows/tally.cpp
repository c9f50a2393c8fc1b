// SPDX-License-Identifier: GPL-3.0-or-later
#include "tally.h"

#include "cli/outcometext.h"

#include <QStringList>

namespace cli {

namespace {

QString milliseconds(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

void Tally::ended(const master::Outcome &outcome)
{
    // Counted neither as answered nor as failed, so that summary() finds it as cut short.
    if (outcome.interrupted)
        return;
    if (!outcome.answered()) {
        ++m_failed;
        ++m_failures[statusWord(outcome)];
        // The statuses rise with how much of the line failed.
        m_worst = std::max(m_worst, exitStatusOf(outcome));
        return;
    }
    ++m_answered;
    m_latencies.add(std::chrono::nanoseconds(outcome.latency).count());
}

ExitStatus Tally::status() const
{
    // A series in which nothing failed but nothing was answered either, such as one interrupted at
    // its first reading, ends as NoReply and not as Success.
    return m_worst == Success && m_answered == 0 ? NoReply : m_worst;
}

QString Tally::summary() const
{
    QStringList counts{QStringLiteral("%1 sent").arg(m_sent),
                       QStringLiteral("%1 answered").arg(m_answered)};
    for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    // What was sent and neither answered nor failed: 10 sent, 7 answered and 2 failed leave 1 cut
    // short.
    const qint64 unfinished = m_sent - m_answered - m_failed;
    if (unfinished > 0)
        counts << QStringLiteral("%1 cut short").arg(unfinished);
    QString text = counts.join(QStringLiteral(", "));
    // Without an answered reading there are no latencies, and the three values below are
    // dereferenced unchecked.
    if (m_latencies.count() > 0)
        text +=
            QStringLiteral("; latency min %1, median %2, max %3")
                .arg(milliseconds(*m_latencies.minimumMs()), milliseconds(*m_latencies.medianMs()),
                     milliseconds(*m_latencies.maximumMs()));
    if (m_skipped > 0)
        text += QStringLiteral("; %1 grid point(s) skipped, the readings overran the interval")
                    .arg(m_skipped);
    return text;
}

} // namespace cli
