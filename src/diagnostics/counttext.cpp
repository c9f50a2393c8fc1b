// SPDX-License-Identifier: GPL-3.0-or-later
#include "counttext.h"

#include <QCoreApplication>

#include "trafficlog.h"

namespace diagnostics {

namespace {

QString milliseconds(const std::optional<double> &ms)
{
    return ms ? QString::number(*ms, 'f', 1) : QStringLiteral("–");
}

} // namespace

QList<std::pair<QString, QString>> countTexts(const TrafficLog &log)
{
    const TrafficCounts &counts = log.counts();
    QList<std::pair<QString, QString>> texts{
        {QCoreApplication::translate("diagnostics::Counters", "交换"),
         QString::number(counts.exchanges)}};
    for (int v = int(Verdict::Good); v < VerdictCount; ++v)
        texts.append({verdictName(Verdict(v)), QString::number(counts.of(Verdict(v)))});
    const modbus::LatencyStats &latency = counts.latency;
    texts.append({QCoreApplication::translate("diagnostics::Counters", "延迟 最小/中位/最大(ms)"),
                  QStringLiteral("%1 / %2 / %3")
                      .arg(milliseconds(latency.minimumMs()), milliseconds(latency.medianMs()),
                           milliseconds(latency.maximumMs()))});
    texts.append({QCoreApplication::translate("diagnostics::Counters", "已丢弃的最旧行"),
                  QString::number(log.rows().dropped())});
    return texts;
}

} // namespace diagnostics
