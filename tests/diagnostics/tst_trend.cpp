// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/decimation.h"
#include "diagnostics/sharedgrid.h"
#include "diagnostics/trendseries.h"

#include <QTest>
#include <cmath>

using namespace diagnostics;

// The trend without its window: the series with its breaks, what a plot draws of it, and the
// grid its two axes share.
class TestTrend : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name ending in _data and runs it once per
    // row added there. Rename both together, or QFETCH finds no data.
    void decimationKeepsExtremes_data();
    void decimationKeepsExtremes();
    void decimationKeepsBreaks();
    void trendBreaksTheLine_data();
    void trendBreaksTheLine();
    void sharedGridHasWholeSteps_data();
    void sharedGridHasWholeSteps();
};

void TestTrend::decimationKeepsExtremes_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("spikeAt");  // -1: none
    QTest::addColumn<int>("expected"); // points out; -1: at most two a column and one each side
    // clang-format off
    QTest::newRow("a spike in many points") << 100000 << 0.0 << 99999.0 << 50 << 31234 << -1;
    QTest::newRow("a dip at the very end") << 100000 << 0.0 << 99999.0 << 50 << 99999 << -1;
    // Seven points are fewer than the 50 columns, so all seven come back.
    QTest::newRow("few points as they are") << 7 << 0.0 << 6.0 << 50 << 3 << 7;
    // Keys 100 to 109 are ten points; 99 and 110, one beyond each edge, make twelve.
    QTest::newRow("a range inside: one point beyond each edge") << 1000 << 100.0 << 109.0 << 50 << -1 << 12;
    // All keys, 0 to 9, lie left of the range, so only the nearest one, 9, is expected.
    QTest::newRow("a range beyond the points") << 10 << 20.0 << 30.0 << 50 << -1 << 1;
    // clang-format on
}

void TestTrend::decimationKeepsExtremes()
{
    QFETCH(int, points);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, columns);
    QFETCH(int, spikeAt);
    QFETCH(int, expected);
    std::vector<double> keys;
    std::vector<float> values;
    for (int i = 0; i < points; ++i) {
        keys.push_back(i);
        // The outlier's sign follows its index: -1000 at the even 31234, 1000 at the odd 99999.
        // The other values cycle through 0, 1 and 2, so both a lost minimum and a lost maximum
        // would show.
        values.push_back(i == spikeAt ? (i % 2 ? 1000.f : -1000.f) : float(i % 3));
    }
    const PlotPoints out = decimate(keys, values, from, to, columns);
    QCOMPARE(out.keys.size(), out.values.size());
    if (expected >= 0)
        QCOMPARE(out.keys.size(), expected);
    else
        QVERIFY(out.keys.size() <= 2 * columns + 2);
    QVERIFY(std::is_sorted(out.keys.begin(), out.keys.end()));
    if (spikeAt >= 0) {
        // Keys are whole numbers, which a double holds exactly, so an exact search works. It gives
        // -1 when the point was dropped, hence the check before indexing.
        const qsizetype at = out.keys.indexOf(double(spikeAt));
        QVERIFY(at >= 0);
        QCOMPARE(out.values[at], double(values[std::size_t(spikeAt)]));
    }
}

void TestTrend::decimationKeepsBreaks()
{
    std::vector<double> keys;
    std::vector<float> values;
    for (int i = 0; i < 100000; ++i) {
        keys.push_back(i);
        values.push_back(i == 31234 ? std::numeric_limits<float>::quiet_NaN() : float(i % 3));
    }
    const PlotPoints out = decimate(keys, values, 0, 99999, 50);
    const auto breaks =
        std::count_if(out.values.begin(), out.values.end(), [](double v) { return std::isnan(v); });
    // The single NaN must come through once, neither swallowed by its column nor repeated.
    QCOMPARE(breaks, 1);
    const qsizetype at = out.keys.indexOf(31234.0);
    // A break at either end would have no neighbour to index below.
    QVERIFY(at > 0 && at < out.keys.size() - 1);
    QVERIFY(std::isnan(out.values[at]));
    // The column of the break keeps points on either side of it.
    const double column = 99999.0 / 50;
    // A column is 1999.98 wide, so the neighbours must lie between 29234.02 and 33233.98.
    QVERIFY(out.keys[at - 1] > 31234 - column && out.keys[at + 1] < 31234 + column);
}

void TestTrend::trendBreaksTheLine_data()
{
    // What happens, one step a word: "r12.5" a good reading at 12.5 s, "f12.5" a failed one.
    QTest::addColumn<QString>("steps");
    // The series that follows: the times of the points, "|" for a break between its neighbours.
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("steady polling") << "r0 r1 r2 r3" << "0 1 2 3";
    // A gap of 2.5 s after 1 s intervals still joins, while the 2.1 s gap after 0.05 s intervals
    // two rows down breaks: the limit depends on the interval before it.
    QTest::newRow("a late reply within the slack") << "r0 r1 r2 r4.5" << "0 1 2 4.5";
    QTest::newRow("polling stopped for a minute") << "r0 r1 r2 r62" << "0 1 2 | 62";
    QTest::newRow("fast polling stopped for two seconds") << "r0 r0.05 r0.1 r2.2" << "0 0.05 0.1 | 2.2";
    QTest::newRow("a failure") << "r0 r1 f2 r3 r4" << "0 1 | 3 4";
    QTest::newRow("failures in a row break once") << "r0 f1 f2 f3 r4" << "0 | 4";
    QTest::newRow("failures before the first reading") << "f0 f1 r2 r3" << "| 2 3";
    // With no shorter interval to compare with, 60 s joins, but the next row shows that an hour
    // breaks even so.
    QTest::newRow("single readings a minute apart") << "r0 r60 r120" << "0 60 120";
    QTest::newRow("single readings an hour apart") << "r0 r3600" << "0 | 3600";
    // The 1 s interval from before the failure no longer counts, so the 37 s from 3 to 40 stay
    // joined.
    QTest::newRow("after a break no interval is known") << "r0 r1 f2 r3 r40 r41" << "0 1 | 3 40 41";
    // clang-format on
}

void TestTrend::trendBreaksTheLine()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    TrendSeries series;
    QList<double> failed;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const double at = step.mid(1).toDouble();
        if (step.startsWith(QLatin1Char('r')))
            series.append(at, 30 + at, 20);
        else
            series.fail(at), failed << at;
    }
    QStringList got;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const double at = series.seconds()[std::size_t(i)];
        const bool isBreak = std::isnan(series.moisture()[std::size_t(i)]);
        // Both value lists share one list of times, so a break has to be NaN in both at the same
        // index.
        QCOMPARE(isBreak, bool(std::isnan(series.temperature()[std::size_t(i)])));
        got << (isBreak ? QStringLiteral("|") : QString::number(at));
        // A break has a time of its own, strictly between its neighbours, which keeps the times
        // ascending. The index guards cover a break that comes first, as in "| 2 3", or last.
        if (isBreak && i > 0)
            QVERIFY(at > series.seconds()[std::size_t(i - 1)]);
        if (isBreak && i + 1 < series.size())
            QVERIFY(at < series.seconds()[std::size_t(i + 1)]);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    // Failures in a row make one break, yet each failure time is kept.
    QCOMPARE(QList<double>(series.failures().begin(), series.failures().end()), failed);
}

void TestTrend::sharedGridHasWholeSteps_data()
{
    QTest::addColumn<QList<double>>("ranges"); // left low, left high, right low, right high
    QTest::newRow("moisture and temperature") << QList<double>{28.7, 36.2, 21.3, 22.9};
    // Ranges 1 and 92 wide must still end up with the same number of steps.
    QTest::newRow("a flat line and a wide one") << QList<double>{32.5, 33.5, -18.0, 74.0};
    QTest::newRow("below zero") << QList<double>{-3.2, -1.1, -40.0, -38.5};
    QTest::newRow("tiny ranges") << QList<double>{0.001, 0.0013, 1000.0, 1000.002};
}

void TestTrend::sharedGridHasWholeSteps()
{
    QFETCH(QList<double>, ranges);
    const SharedGrid grid = sharedGrid(ranges[0], ranges[1], ranges[2], ranges[3], 5);
    const auto steps = [](const AxisScale &scale) {
        return (scale.upper - scale.lower) / scale.step;
    };
    for (const AxisScale &scale : {grid.left, grid.right}) {
        // A round step, the range in whole steps of it.
        const double mantissa = scale.step / std::pow(10.0, std::floor(std::log10(scale.step)));
        // Rounding to thousandths removes the division's floating-point noise before the exact
        // lookup.
        QVERIFY2(QList<double>({1, 2, 2.5, 5}).contains(std::round(mantissa * 1000) / 1000),
                 qPrintable(QString::number(scale.step)));
        QVERIFY(std::abs(std::round(steps(scale)) - steps(scale)) < 1e-6);
        // The remainder is taken to the nearest multiple, so a lower end a hair below a multiple
        // gives a tiny negative value, not almost a whole step.
        QVERIFY(std::abs(std::remainder(scale.lower, scale.step)) < scale.step * 1e-6);
    }
    const double count = std::round(steps(grid.left));
    // Equal counts let one set of grid lines serve both axes.
    QCOMPARE(std::round(steps(grid.right)), count);
    QVERIFY(count >= 3 && count <= 10);
    QVERIFY(grid.left.lower <= ranges[0] && grid.left.upper >= ranges[1]);
    QVERIFY(grid.right.lower <= ranges[2] && grid.right.upper >= ranges[3]);
}

// The test class is declared in a source file, so its moc output is included below, after the
// class.
QTEST_MAIN(TestTrend)
#include "tst_trend.moc"
