// SPDX-License-Identifier: GPL-3.0-or-later
// The two plotting libraries Debian offers, QCustomPlot's Qt 6 build and Qt Charts, on the trend's
// worst case: 24 hours of 50 ms polling, 1.7 million points in each of two series, drawn into
// a plot 1000 pixels wide, offscreen. For each: one frame from the points decimated to the plot's
// width (what following costs per redraw), and one from all points handed to the library as
// they are.
//
//   hv-bench-plot [POINTS] [FRAMES]
//
// Prints one key=value line per library and measure, times in milliseconds (medians of FRAMES).
#include "diagnostics/decimation.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <qcustomplot.h>
#include <vector>

using namespace diagnostics;

namespace {

// Builds one synthetic pair of curves in memory and times how long each library takes to draw it.
// The same Series goes first through decimation alone, then through QCustomPlot, then through Qt
// Charts, so the results are comparable. Each library is set up and drawn once before its timing
// begins. Its decimated measure reduces the points inside the timed frame, while its all_points
// measure converts them to the library's own containers beforehand. medianMs() times the frames
// and report() prints each result as soon as it is known.
constexpr int kWidth = 1000;
constexpr int kHeight = 400;

// Parallel arrays: index i is one point in all three. The times ascend, and at least one point is
// needed because the benches call front() and back().
struct Series
{
    std::vector<double> seconds;
    std::vector<float> moisture;
    std::vector<float> temperature;
};

// Slow waves with a fast ripple and an occasional spike, as a drifting soil and a noisy line give.
Series makeSeries(qsizetype points)
{
    Series s;
    const double start = 1.8e9;
    for (qsizetype i = 0; i < points; ++i) {
        // One step is 50 ms, so the default 1,728,000 points span 86,400 s, which is 24 hours.
        const double t = double(i) * 0.05;
        s.seconds.push_back(start + t);
        s.moisture.push_back(
            float(35 + 3.5 * std::sin(t / 900) + 0.2 * std::sin(t * 3) + (i % 9973 == 0 ? 5 : 0)));
        s.temperature.push_back(float(20 + 1.7 * std::sin(t / 1300) + 0.1 * std::cos(t * 2)));
    }
    return s;
}

// Needs at least one frame. For an even count it takes the upper of the two middle times: with 20
// frames, the 11th smallest.
double medianMs(int frames, const std::function<void()> &frame)
{
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer clock;
        clock.start();
        frame();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void report(const char *library, const char *measure, double ms)
{
    std::printf("library=%s measure=%s ms=%.2f\n", library, measure, ms);
    std::fflush(stdout);
}

QVector<double> widened(std::span<const float> values)
{
    return QVector<double>(values.begin(), values.end());
}

void benchCustomPlot(const Series &s, int frames)
{
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    plot.yAxis2->setVisible(true);
    plot.xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>::create());
    QCPGraph *moisture = plot.addGraph(plot.xAxis, plot.yAxis);
    QCPGraph *temperature = plot.addGraph(plot.xAxis, plot.yAxis2);
    plot.xAxis->setRange(s.seconds.front(), s.seconds.back());
    plot.yAxis->setRange(25, 45);
    plot.yAxis2->setRange(15, 25);
    plot.show();
    plot.replot();
    // An immediate refresh keeps the replot from being queued past the end of the timing, and
    // grab() adds the cost of rendering the widget.
    const auto draw = [&] {
        plot.replot(QCustomPlot::rpImmediateRefresh);
        plot.grab();
    };
    report("qcustomplot", "decimated", medianMs(frames, [&] {
               // The axis rectangle is narrower than the widget, since the axes and their labels
               // take room, so the column count is read from the layout.
               const int columns = plot.axisRect()->width();
               PlotPoints m =
                   decimate(s.seconds, s.moisture, s.seconds.front(), s.seconds.back(), columns);
               PlotPoints t =
                   decimate(s.seconds, s.temperature, s.seconds.front(), s.seconds.back(), columns);
               // The final true says the keys are already sorted, which spares the library a sort.
               moisture->setData(m.keys, m.values, true);
               temperature->setData(t.keys, t.values, true);
               draw();
           }));
    // Converted outside the timed frame, so that only handing over and drawing the points is
    // measured.
    const QVector<double> keys(s.seconds.begin(), s.seconds.end());
    const QVector<double> m = widened(s.moisture), t = widened(s.temperature);
    // Full-size frames are costly, so a quarter as many are run: 20 become 5, and fewer than 4
    // still give 1.
    report("qcustomplot", "all_points", medianMs(std::max(1, frames / 4), [&] {
               moisture->setData(keys, m, true);
               temperature->setData(keys, t, true);
               draw();
           }));
}

QList<QPointF> chartPoints(const PlotPoints &p)
{
    QList<QPointF> points;
    points.reserve(p.keys.size());
    // The date axis counts in milliseconds, while the series holds seconds.
    for (qsizetype i = 0; i < p.keys.size(); ++i)
        points.append({p.keys[i] * 1000, p.values[i]});
    return points;
}

void benchCharts(const Series &s, int frames)
{
    auto *chart = new QChart;
    auto *moisture = new QLineSeries;
    auto *temperature = new QLineSeries;
    // A series must belong to the chart before an axis can be attached to it, and so must the
    // axis. The chart then owns them, and the view owns the chart.
    chart->addSeries(moisture);
    chart->addSeries(temperature);
    auto *time = new QDateTimeAxis;
    auto *left = new QValueAxis;
    auto *right = new QValueAxis;
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);
    moisture->attachAxis(time);
    moisture->attachAxis(left);
    temperature->attachAxis(time);
    temperature->attachAxis(right);
    time->setRange(QDateTime::fromMSecsSinceEpoch(qint64(s.seconds.front() * 1000)),
                   QDateTime::fromMSecsSinceEpoch(qint64(s.seconds.back() * 1000)));
    left->setRange(25, 45);
    right->setRange(15, 25);
    QChartView view(chart);
    view.resize(kWidth, kHeight);
    view.show();
    // An untimed first rendering, so that the layout is settled before plotArea() is read for the
    // column count.
    view.grab();
    report("qtcharts", "decimated", medianMs(frames, [&] {
               const int columns = int(chart->plotArea().width());
               moisture->replace(chartPoints(
                   decimate(s.seconds, s.moisture, s.seconds.front(), s.seconds.back(), columns)));
               temperature->replace(chartPoints(decimate(
                   s.seconds, s.temperature, s.seconds.front(), s.seconds.back(), columns)));
               view.grab();
           }));
    QList<QPointF> m, t;
    for (std::size_t i = 0; i < s.seconds.size(); ++i) {
        m.append({s.seconds[i] * 1000, double(s.moisture[i])});
        t.append({s.seconds[i] * 1000, double(s.temperature[i])});
    }
    // A single frame, so the median is simply its time.
    report("qtcharts", "all_points", medianMs(1, [&] {
               moisture->replace(m);
               temperature->replace(t);
               view.grab();
           }));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const qsizetype points = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1'728'000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 20;
    const Series s = makeSeries(points);
    QElapsedTimer clock;
    clock.start();
    // Decimation with no drawing, as a reference for the share it takes in the decimated frames
    // below. It uses the full widget width, slightly more columns than the plots have.
    report("none", "decimate_two_series", medianMs(frames, [&] {
               decimate(s.seconds, s.moisture, s.seconds.front(), s.seconds.back(), kWidth);
               decimate(s.seconds, s.temperature, s.seconds.front(), s.seconds.back(), kWidth);
           }));
    benchCustomPlot(s, frames);
    benchCharts(s, frames);
    return 0;
}
