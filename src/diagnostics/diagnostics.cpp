#include "diagnostics.h"

namespace diagnostics {

Diagnostics::Diagnostics(operations::Exchange &exchange, QObject *parent)
    : QObject(parent), m_log(exchange, [this](const ClosedExchange &closed) { take(closed); })
{}

void Diagnostics::take(const ClosedExchange &exchange)
{
    const qint64 wallMsecs = m_log.wallMsecs(exchange.nsecs);
    if (exchange.verdict == Verdict::Good)
        m_snapshot.take(exchange, wallMsecs);
    const auto span = readSpan(exchange.request);
    if (!span || !coversMeasurement(*span))
        return;
    const MeasuredValues values = measuredValues(*span, exchange.reply);
    if (exchange.verdict == Verdict::Good && values.moisturePercent && values.temperatureCelsius)
        m_trend.append(double(wallMsecs) / 1000, *values.moisturePercent,
                       *values.temperatureCelsius);
    if (m_recorder.isRecording())
        m_recorder.record(wallMsecs, values, exchange.verdict);
}

} // namespace diagnostics
