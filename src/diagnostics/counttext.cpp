// SPDX-License-Identifier: GPL-3.0-or-later
#include "counttext.h"

#include "trafficlog.h"

namespace diagnostics {

namespace {

QString milliseconds(const std::optional<double> &ms)
{
    // An empty optional, a figure with no value to give, shows as a dash rather than as 0.0.
    return ms ? QString::number(*ms, 'f', 1) : QStringLiteral("–");
}

} // namespace

QList<std::pair<QString, QString>> countTexts(const TrafficLog &log)
{
    const TrafficCounts &counts = log.counts();
    QList<std::pair<QString, QString>> texts{
        {QStringLiteral("交换"), QString::number(counts.exchanges)}};
    // Verdicts that come before Good in the enum are left out; the loop relies on the values from
    // Good to VerdictCount being consecutive.
    for (int v = int(Verdict::Good); v < VerdictCount; ++v)
        texts.append({verdictName(Verdict(v)), QString::number(counts.of(Verdict(v)))});
    const modbus::LatencyStats &latency = counts.latency;
    // The three texts are filled in by one arg() call, in the order minimum, median, maximum.
    texts.append({QStringLiteral("延迟 最小/中位/最大(ms)"),
                  QStringLiteral("%1 / %2 / %3")
                      .arg(milliseconds(latency.minimumMs()), milliseconds(latency.medianMs()),
                           milliseconds(latency.maximumMs()))});
    texts.append({QStringLiteral("已丢弃的最旧行"), QString::number(log.rows().dropped())});
    return texts;
}

} // namespace diagnostics
