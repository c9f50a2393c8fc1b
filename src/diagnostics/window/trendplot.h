// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class QCustomPlot;

namespace diagnostics {
class TrafficLog;
class TrendSeries;
} // namespace diagnostics

namespace diagnostics::window {

// Moisture on the left axis and temperature on the right against time, on one grid, the line
// broken where readings failed or stopped, failed measurements marked along the time axis.
// Following, it shows the newest span; dragging or turning the wheel pans and zooms the time axis
// and stops following until follow() is called. Each redraw takes the points of the time shown,
// thinned to the plot's width, so that a day of 50 ms polling draws as fast as a minute of it.
class TrendPlot : public QWidget
{
    Q_OBJECT

public:
    // The log tells when the series may have grown.
    TrendPlot(const diagnostics::TrendSeries &series, const diagnostics::TrafficLog &log,
              QWidget *parent = nullptr);

    QCustomPlot *plot() const { return m_plot; }
    // Back to the newest points, with the span now shown.
    void follow();

signals:
    void followingChanged(bool following);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void leaveFollowing();
    void scheduleRedraw();
    void redraw();
    void showNewest();
    void fitValueAxes();

    const diagnostics::TrendSeries &m_series;
    QCustomPlot *m_plot;
    QTimer m_redraw;
    bool m_following = true;
    bool m_movingRange = false;
    qint64 m_drawnUpdates = 0;
    double m_spanSeconds;
};

} // namespace diagnostics::window
