// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/window/trendview.h"

#include <QTimer>
#include <QWidget>

class QCustomPlot;

namespace diagnostics::window::plot {

// Moisture on the left axis and temperature on the right against time, on one grid, the line
// broken where readings failed or stopped, failed measurements marked along the time axis.
// Following, it shows the newest span; dragging or turning the wheel pans and zooms the time axis
// and stops following until follow() is called. Each redraw takes the points of the time shown,
// thinned to the plot's width, so that a day of 50 ms polling draws as fast as a minute of it.
class TrendPlot : public QWidget, public TrendView
{
    Q_OBJECT

public:
    TrendPlot(const diagnostics::TrendSeries &series, std::function<void(bool)> following,
              QWidget *parent);

    QWidget *widget() override { return this; }
    void follow() override;
    void seriesChanged() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void leaveFollowing();
    void scheduleRedraw();
    void redraw();
    void showNewest();
    void fitValueAxes();

    const diagnostics::TrendSeries &m_series;
    std::function<void(bool)> m_tellFollowing;
    QCustomPlot *m_plot;
    QTimer m_redraw;
    bool m_following = true;
    bool m_movingRange = false;
    qint64 m_drawnUpdates = 0;
    double m_spanSeconds;
};

class Plugin : public QObject, public TrendViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HV_TREND_VIEW_FACTORY_IID)
    Q_INTERFACES(diagnostics::window::TrendViewFactory)

public:
    TrendView *make(const diagnostics::TrendSeries &series, std::function<void(bool)> following,
                    QWidget *parent) override;
};

} // namespace diagnostics::window::plot
