// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplot.h"

#include "diagnostics/decimation.h"
#include "diagnostics/readinglabels.h"
#include "diagnostics/sharedgrid.h"
#include "diagnostics/trendseries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <qcustomplot.h>

namespace diagnostics::window::plot {

namespace {
// Following shows the last ten minutes until the operator zooms.
constexpr double kFollowedSpanSeconds = 600;
constexpr double kShortestSpanSeconds = 1;
// At most this often, and never so often that drawing takes more than a tenth of the time.
constexpr int kShortestRedrawMs = 100;
constexpr int kRedrawShare = 10;
// Grid steps on the value axes, about.
constexpr int kValueSteps = 5;
// Points further apart than this many pixels are drawn as dots too, so that a reading between two
// breaks of the line still shows.
constexpr int kDotSpacing = 4;
constexpr double kDotSize = 4;
// A failed measurement: a stroke this high up from the time axis.
constexpr double kMarkHeight = 10;
constexpr double kDay = 86400;

// Time labels as fine as the ticks are apart: no milliseconds unless ticks are closer than a
// second, the date once the span shown is longer than a day.
class TimeTicker : public QCPAxisTickerDateTime
{
protected:
    double getTickStep(const QCPRange &range) override
    {
        const double step = QCPAxisTickerDateTime::getTickStep(range);
        if (step < 1)
            setDateTimeFormat(QStringLiteral("HH:mm:ss.zzz"));
        else if (step < 60)
            setDateTimeFormat(QStringLiteral("HH:mm:ss"));
        else if (step < kDay)
            setDateTimeFormat(range.size() > kDay ? QStringLiteral("MM-dd HH:mm")
                                                  : QStringLiteral("HH:mm"));
        else
            setDateTimeFormat(QStringLiteral("yyyy-MM-dd"));
        return step;
    }
};

std::optional<QCPRange> shownValues(const QCPGraph *graph)
{
    bool found = false;
    const QCPRange range = graph->getValueRange(found, QCP::sdBoth, graph->keyAxis()->range());
    if (!found)
        return std::nullopt;
    // A flat line still gets some height, and no point sits on the plot's edge.
    const double margin = std::max(0.5, range.size() * 0.1);
    return QCPRange(range.lower - margin, range.upper + margin);
}

void setScale(QCPAxis *axis, const diagnostics::AxisScale &scale)
{
    static_cast<QCPAxisTickerFixed *>(axis->ticker().data())->setTickStep(scale.step);
    axis->setRange(scale.lower, scale.upper);
}

QSharedPointer<QCPAxisTickerFixed> fixedTicker()
{
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    return ticker;
}
} // namespace

TrendPlot::TrendPlot(const diagnostics::TrendSeries &series, std::function<void(bool)> following,
                     QWidget *parent)
    : QWidget(parent), m_series(series), m_tellFollowing(std::move(following)),
      m_plot(new QCustomPlot(this)), m_spanSeconds(kFollowedSpanSeconds)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    m_plot->xAxis->setTicker(QSharedPointer<TimeTicker>::create());
    m_plot->xAxis->setLabel(QCoreApplication::translate("diagnostics::window::TrendPlot", "时间"));
    m_plot->yAxis->setLabel(diagnostics::moistureLabel());
    m_plot->yAxis2->setLabel(diagnostics::temperatureLabel());
    m_plot->yAxis2->setVisible(true);
    // The right axis's ticks are placed on the left's grid lines: one grid for both.
    m_plot->yAxis->setTicker(fixedTicker());
    m_plot->yAxis2->setTicker(fixedTicker());
    QCPGraph *moisture = m_plot->addGraph(m_plot->xAxis, m_plot->yAxis);
    moisture->setName(diagnostics::moistureLabel());
    moisture->setPen(QPen(QColor(0, 90, 200)));
    QCPGraph *temperature = m_plot->addGraph(m_plot->xAxis, m_plot->yAxis2);
    temperature->setName(diagnostics::temperatureLabel());
    temperature->setPen(QPen(QColor(200, 40, 0)));
    // Failed measurements as strokes along the time axis, on a value axis of their own from 0 at
    // the bottom.
    QCPAxis *marksAxis = m_plot->axisRect()->addAxis(QCPAxis::atLeft);
    marksAxis->setVisible(false);
    marksAxis->setRange(0, 1);
    QCPGraph *failures = m_plot->addGraph(m_plot->xAxis, marksAxis);
    failures->setName(QCoreApplication::translate("diagnostics::window::TrendPlot", "测量失败"));
    failures->setLineStyle(QCPGraph::lsNone);
    QPainterPath stroke;
    stroke.moveTo(0, 0);
    stroke.lineTo(0, -kMarkHeight);
    failures->setScatterStyle(
        QCPScatterStyle(stroke, QPen(QColor(220, 0, 0), 2), Qt::NoBrush, kMarkHeight));
    m_plot->legend->setVisible(true);
    m_plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

    // Time pans and zooms; the value axes follow what is shown.
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->axisRect()->setRangeDrag(Qt::Horizontal);
    m_plot->axisRect()->setRangeZoom(Qt::Horizontal);
    connect(m_plot, &QCustomPlot::mousePress, this, &TrendPlot::leaveFollowing);
    connect(m_plot, &QCustomPlot::mouseWheel, this, &TrendPlot::leaveFollowing);
    connect(m_plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] {
        if (!m_movingRange)
            scheduleRedraw();
    });

    m_redraw.setSingleShot(true);
    m_redraw.setInterval(kShortestRedrawMs);
    connect(&m_redraw, &QTimer::timeout, this, &TrendPlot::redraw);
}

void TrendPlot::seriesChanged()
{
    if (m_following && m_series.updates() != m_drawnUpdates)
        scheduleRedraw();
}

void TrendPlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    redraw();
}

void TrendPlot::follow()
{
    m_spanSeconds = std::max(kShortestSpanSeconds, m_plot->xAxis->range().size());
    m_following = true;
    m_tellFollowing(true);
    redraw();
}

void TrendPlot::leaveFollowing()
{
    if (!m_following)
        return;
    m_following = false;
    m_tellFollowing(false);
}

void TrendPlot::scheduleRedraw()
{
    if (isVisible() && !m_redraw.isActive())
        m_redraw.start();
}

void TrendPlot::showNewest()
{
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
        const int columns = m_plot->axisRect()->width();
        const auto series = {m_series.moisture(), m_series.temperature()};
        int g = 0;
        for (const auto &values : series) {
            QCPGraph *graph = m_plot->graph(g++);
            const diagnostics::PlotPoints points = diagnostics::decimate(
                m_series.seconds(), values, shown.lower, shown.upper, columns);
            graph->setData(points.keys, points.values, true);
            graph->setScatterStyle(points.keys.size() * kDotSpacing < columns
                                       ? QCPScatterStyle(QCPScatterStyle::ssDisc, kDotSize)
                                       : QCPScatterStyle());
        }
        const QList<double> failed =
            diagnostics::decimateMarks(m_series.failures(), shown.lower, shown.upper, columns);
        m_plot->graph(2)->setData(failed, QList<double>(failed.size(), 0.0), true);
        fitValueAxes();
    }
    m_drawnUpdates = m_series.updates();
    m_plot->replot();
    m_redraw.setInterval(std::max(kShortestRedrawMs, int(clock.elapsed()) * kRedrawShare));
}

void TrendPlot::fitValueAxes()
{
    const auto moisture = shownValues(m_plot->graph(0));
    const auto temperature = shownValues(m_plot->graph(1));
    if (!moisture || !temperature)
        return;
    const diagnostics::SharedGrid grid = diagnostics::sharedGrid(
        moisture->lower, moisture->upper, temperature->lower, temperature->upper, kValueSteps);
    setScale(m_plot->yAxis, grid.left);
    setScale(m_plot->yAxis2, grid.right);
}

TrendView *Plugin::make(const diagnostics::TrendSeries &series, std::function<void(bool)> following,
                        QWidget *parent)
{
    return new TrendPlot(series, std::move(following), parent);
}

} // namespace diagnostics::window::plot
