// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtPlugin>
#include <functional>

class QWidget;

namespace diagnostics {
class TrendSeries;
}

namespace diagnostics::window {

// The trend plot, as the plot plugin makes it: QCustomPlot and Qt's printing module, which it
// brings, load when 通信诊断 first opens rather than with every start of the window.
class TrendView
{
public:
    // The plot's widget, owned by the parent it was made with.
    virtual QWidget *widget() = 0;
    // Back to the newest points, with the span now shown.
    virtual void follow() = 0;
    // The series may have grown.
    virtual void seriesChanged() = 0;

protected:
    ~TrendView() = default;
};

class TrendViewFactory
{
public:
    virtual ~TrendViewFactory() = default;
    // following hears when the plot stops following the newest points, on a drag or a turn of
    // the wheel, and when follow() brings it back.
    virtual TrendView *make(const diagnostics::TrendSeries &series,
                            std::function<void(bool following)> following, QWidget *parent) = 0;
};

} // namespace diagnostics::window

#define HV_TREND_VIEW_FACTORY_IID "io.github.hv7140k.TrendViewFactory/1"
Q_DECLARE_INTERFACE(diagnostics::window::TrendViewFactory, HV_TREND_VIEW_FACTORY_IID)
