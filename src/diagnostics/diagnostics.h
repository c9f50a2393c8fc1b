// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recorder.h"
#include "sensorsnapshot.h"
#include "trafficlog.h"
#include "trendseries.h"

#include <QObject>

namespace diagnostics {

// Everything the diagnostics keep from the start, whether their window is open or not: the
// traffic log, the trend of the measurements, their recording and what the sensor last said.
class Diagnostics : public QObject
{
    Q_OBJECT

public:
    Diagnostics(operations::LineTalk &lineTalk, QObject *parent = nullptr);

    const TrafficLog &log() const { return m_log; }
    TrendSeries &trend() { return m_trend; }
    const TrendSeries &trend() const { return m_trend; }
    Recorder &recorder() { return m_recorder; }
    const SensorSnapshot &snapshot() const { return m_snapshot; }

private:
    void take(const ClosedExchange &exchange);

    TrafficLog m_log;
    TrendSeries m_trend;
    Recorder m_recorder;
    SensorSnapshot m_snapshot;
};

} // namespace diagnostics
