// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics.h"

#include "meaning/frame.h"
#include "sensor/reading.h"

namespace diagnostics {

namespace {

using meaning::Register;

// A read of moisture and temperature both: what the window's measurement sends.
bool readsMeasurement(const meaning::Request &request)
{
    // The range must begin at or before moisture and reach past temperature. Were they registers 0
    // and 1, a read of 2 from 0 would pass, as 0 + 2 > 1, and a read of 1 would not.
    return request.kind == meaning::Request::Kind::Read &&
           request.first <= sensor::MoistureRegister &&
           request.first + request.count > sensor::TemperatureRegister;
}

MeasuredValues measuredValues(const meaning::Reply &reply)
{
    // A value the reply does not carry stays unset, which take() tests before it adds to the
    // trend.
    MeasuredValues values;
    for (const meaning::RegisterValue &value : reply.values) {
        if (value.reg.kind == Register::Kind::Moisture)
            values.moisturePercent = sensor::moisturePercentOf(value.raw);
        else if (value.reg.kind == Register::Kind::Temperature)
            values.temperatureCelsius = sensor::temperatureCelsiusOf(value.raw);
    }
    return values;
}

} // namespace

Diagnostics::Diagnostics(operations::LineTalk &lineTalk, QObject *parent)
    : QObject(parent), m_log(lineTalk, [this](const ClosedExchange &closed) { take(closed); })
{}

void Diagnostics::take(const ClosedExchange &exchange)
{
    // Other exchanges matter only when good, for the snapshot. A failed measurement goes on, since
    // the trend and the recorder take failures too.
    const bool measurement = readsMeasurement(meaning::requestOf(exchange.request));
    if (!measurement && exchange.verdict != Verdict::Good)
        return;
    const qint64 wallMsecs = m_log.wallMsecs(exchange.nsecs);
    const meaning::Reply reply = meaning::replyTo(exchange.request, exchange.reply);
    if (exchange.verdict == Verdict::Good)
        m_snapshot.take(reply, wallMsecs);
    if (!measurement)
        return;
    const MeasuredValues values = measuredValues(reply);
    // The trend counts in seconds, and dividing as double keeps the milliseconds: 1500 becomes
    // 1.5.
    const double seconds = double(wallMsecs) / 1000;
    // Both values are needed for a point; a good reply lacking one adds none.
    if (exchange.verdict == Verdict::Good && values.moisturePercent && values.temperatureCelsius)
        m_trend.append(seconds, *values.moisturePercent, *values.temperatureCelsius);
    else if (isFailure(exchange.verdict))
        m_trend.fail(seconds);
    // While recording, each measurement is passed on whatever its verdict, even with values unset.
    if (m_recorder.isRecording())
        m_recorder.record(wallMsecs, values, exchange.verdict);
}

} // namespace diagnostics
