// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplot.h"

#include "diagnostics/decimation.h"
#include "diagnostics/trafficlog.h"
#include "diagnostics/trendseries.h"

#include <QElapsedTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <qcustomplot.h>

namespace diagnostics::window {

using diagnostics::TrafficLog;

namespace {
// Following shows the last ten minutes until the operator zooms.
constexpr double kFollowedSpanSeconds = 600;
// Keeps the time axis from shrinking to nothing: with a single reading at 1000 s, showNewest()
// shows 999 to 1000.
constexpr double kShortestSpanSeconds = 1;
// At most this often, and never so often that drawing takes more than a tenth of the time.
constexpr int kShortestRedrawMs = 100;
// A redraw that took 25 ms sets the next wait to 250 ms; one of 10 ms or less leaves it at 100.
constexpr int kRedrawShare = 10;

// Time labels as fine as the span shown needs.
QString timeFormat(double spanSeconds)
{
    // The limits belong to the coarser format: exactly 60 s drops the milliseconds, and exactly
    // 86400 s brings in the date.
    if (spanSeconds < 60)
        return QStringLiteral("HH:mm:ss.zzz");
    return spanSeconds < 86400 ? QStringLiteral("HH:mm:ss") : QStringLiteral("MM-dd HH:mm");
}

// Only values within the time range shown count, so the time axis and the graph's data must be set
// first. With no point in that range the axis keeps its old scale.
void fitValueAxis(QCPGraph *graph)
{
    bool found = false;
    const QCPRange range = graph->getValueRange(found, QCP::sdBoth, graph->keyAxis()->range());
    if (!found)
        return;
    // A flat line still gets some height, and no point sits on the plot's edge.
    const double margin = std::max(0.5, range.size() * 0.1);
    // Readings from 10 to 30 get a margin of 2 and show as 8 to 32; a flat line at 12 shows as
    // 11.5 to 12.5.
    graph->valueAxis()->setRange(range.lower - margin, range.upper + margin);
}
} // namespace

TrendPlot::TrendPlot(const diagnostics::TrendSeries &series, const TrafficLog &log, QWidget *parent)
    : QWidget(parent), m_series(series), m_plot(new QCustomPlot(this)),
      m_timeTicker(QSharedPointer<QCPAxisTickerDateTime>::create()),
      m_spanSeconds(kFollowedSpanSeconds)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    // The ticker is also kept as a member, as redraw() changes its format with the span.
    m_plot->xAxis->setTicker(m_timeTicker);
    m_plot->xAxis->setLabel(QStringLiteral("时间"));
    m_plot->yAxis->setLabel(QStringLiteral("水分(%)"));
    m_plot->yAxis2->setLabel(QStringLiteral("温度(℃)"));
    m_plot->yAxis2->setVisible(true);
    QCPGraph *moisture = m_plot->addGraph(m_plot->xAxis, m_plot->yAxis);
    moisture->setName(QStringLiteral("水分(%)"));
    moisture->setPen(QPen(QColor(0, 90, 200)));
    QCPGraph *temperature = m_plot->addGraph(m_plot->xAxis, m_plot->yAxis2);
    temperature->setName(QStringLiteral("温度(℃)"));
    temperature->setPen(QPen(QColor(200, 40, 0)));
    m_plot->legend->setVisible(true);
    m_plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

    // Time pans and zooms; the value axes follow what is shown.
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->axisRect()->setRangeDrag(Qt::Horizontal);
    m_plot->axisRect()->setRangeZoom(Qt::Horizontal);
    // A press alone ends following, even if no drag comes of it; otherwise the next redraw would
    // pull the range back to the newest reading.
    connect(m_plot, &QCustomPlot::mousePress, this, &TrendPlot::leaveFollowing);
    connect(m_plot, &QCustomPlot::mouseWheel, this, &TrendPlot::leaveFollowing);
    // Dragging and zooming need new points thinned for the new range. The flag keeps out the
    // change that showNewest() makes from within a redraw.
    connect(m_plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] {
        if (!m_movingRange)
            scheduleRedraw();
    });

    m_redraw.setSingleShot(true);
    m_redraw.setInterval(kShortestRedrawMs);
    connect(&m_redraw, &QTimer::timeout, this, &TrendPlot::redraw);
    connect(&log, &TrafficLog::rowsChanged, this, [this] {
        if (m_following && m_series.size() != m_drawnPoints)
            scheduleRedraw();
    });
}

void TrendPlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Requests made while hidden were dropped by scheduleRedraw(), so the plot catches up here.
    redraw();
}

void TrendPlot::follow()
{
    // The operator's zoom is kept: after zooming to 120 s, following shows the newest 120 s.
    m_spanSeconds = std::max(kShortestSpanSeconds, m_plot->xAxis->range().size());
    m_following = true;
    emit followingChanged(true);
    redraw();
}

void TrendPlot::leaveFollowing()
{
    if (!m_following)
        return;
    m_following = false;
    emit followingChanged(false);
}

void TrendPlot::scheduleRedraw()
{
    // A running timer isn't restarted, so steady changes can't keep putting the redraw off.
    if (isVisible() && !m_redraw.isActive())
        m_redraw.start();
}

void TrendPlot::showNewest()
{
    // The series must not be empty, which redraw() checks before calling.
    const auto seconds = m_series.seconds();
    const double newest = seconds.back();
    const double oldest = std::max(seconds.front(), newest - m_spanSeconds);
    m_movingRange = true;
    m_plot->xAxis->setRange(std::min(oldest, newest - kShortestSpanSeconds), newest);
    m_movingRange = false;
}

void TrendPlot::redraw()
{
    QElapsedTimer clock;
    clock.start();
    if (m_series.size() > 0) {
        if (m_following)
            showNewest();
        const QCPRange shown = m_plot->xAxis->range();
        m_timeTicker->setDateTimeFormat(timeFormat(shown.size()));
        const int columns = m_plot->axisRect()->width();
        const auto series = {m_series.moisture(), m_series.temperature()};
        // Graphs are found by the order in which the constructor added them, moisture 0 and
        // temperature 1, so the list above must keep that order.
        int g = 0;
        for (const auto &values : series) {
            QCPGraph *graph = m_plot->graph(g++);
            const diagnostics::PlotPoints points = diagnostics::decimate(
                m_series.seconds(), values, shown.lower, shown.upper, columns);
            // The last argument tells the graph that the keys are already in ascending order,
            // which spares it a sort.
            graph->setData(points.keys, points.values, true);
            fitValueAxis(graph);
        }
    }
    m_drawnPoints = m_series.size();
    m_plot->replot();
    // The time is taken after replot(), so that thinning and painting both count towards the next
    // wait.
    m_redraw.setInterval(std::max(kShortestRedrawMs, int(clock.elapsed()) * kRedrawShare));
}

} // namespace diagnostics::window
