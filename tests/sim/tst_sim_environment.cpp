// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/environment.h"

#include <QTest>
#include <array>
#include <cmath>

using namespace sim;

using namespace std::chrono_literals;

// Samples the simulated soil at many moments and checks how far it drifts, how fast, how its
// layers relate, how it dries after watering and that a seed repeats its course. Each test builds
// an Environment from mean moisture and temperature, a seed and, in one case, a settling time,
// then asks at() for a time and a layer. Time is an argument and not a clock, so hours of drift
// are checked without waiting. The objects are const, so asking for one moment leaves nothing
// behind that a later question could depend on.
class EnvironmentTest : public QObject
{
    Q_OBJECT

private slots:
    void driftStaysNearTheMean_data()
    {
        QTest::addColumn<double>("moisture");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<quint32>("seed");
        // The u suffix matters: Qt Test compares the type of each streamed value with its column,
        // and a plain 1 would be an int, not a quint32.
        QTest::newRow("moist and mild") << 35.0 << 20.0 << 1u;
        QTest::newRow("dry and frozen") << 8.0 << -10.0 << 7u;
        QTest::newRow("wet and hot") << 90.0 << 45.0 << 12345u;
    }

    void driftStaysNearTheMean()
    {
        QFETCH(double, moisture);
        QFETCH(double, temperature);
        QFETCH(quint32, seed);
        const Environment soil({moisture, temperature}, seed);
        // Both extremes start at the mean, so the measured range includes it even if the samples
        // stay on one side.
        double lowest = temperature;
        double highest = temperature;
        // Steps of 7 s over two hours give 1029 samples, the last at 7196 s.
        for (auto t = 0s; t < 2h; t += 7s) {
            const Conditions now = soil.at(t, 0);
            QVERIFY(std::abs(now.moisturePercent - moisture) <= Environment::MoistureSwing);
            QVERIFY(std::abs(now.temperatureCelsius - temperature) <=
                    Environment::TemperatureSwing);
            lowest = std::min(lowest, now.temperatureCelsius);
            highest = std::max(highest, now.temperatureCelsius);
        }
        // The limits above would also hold for a constant temperature; this is what makes the test
        // fail if nothing moves.
        QVERIFY2(highest - lowest > 2, "the soil should drift, not stand still");
    }

    // Down a profile the soil is moister by a step a layer, with the same drift, and its
    // temperature keeps the mean but swings less and less.
    void deeperLayersAreMoisterAndCalmer_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 99") << 99u;
    }

    void deeperLayersAreMoisterAndCalmer()
    {
        QFETCH(quint32, seed);
        constexpr int kLayers = 4;
        const Environment soil({35, 20}, seed);
        std::array<double, kLayers> lowest{};
        std::array<double, kLayers> highest{};
        // The arrays start at zero. Without these fills the lowest value would stay at 0, and each
        // layer would seem to swing by about 20 degrees.
        lowest.fill(20);
        highest.fill(20);
        for (auto t = 0s; t < 2h; t += 7s) {
            for (int layer = 0; layer < kLayers; ++layer) {
                const Conditions now = soil.at(t, layer);
                // Subtracting layer 0 at the same moment cancels the shared drift, leaving the
                // layer's number times the step: three steps for layer 3. The tolerance is there
                // for floating-point rounding.
                QCOMPARE_LE(std::abs(now.moisturePercent - soil.at(t, 0).moisturePercent -
                                     layer * Environment::MoistureStep),
                            1e-9);
                QVERIFY(std::abs(now.temperatureCelsius - 20) <= Environment::TemperatureSwing);
                lowest[layer] = std::min(lowest[layer], now.temperatureCelsius);
                highest[layer] = std::max(highest[layer], now.temperatureCelsius);
            }
        }
        // Each layer is held against the one above, so the limits multiply: layer 3 must swing
        // less than 0.8 × 0.8 × 0.8, about 0.51, of layer 0. Layer 0 has none above it, hence the
        // start at 1.
        for (int layer = 1; layer < kLayers; ++layer)
            QVERIFY2(highest[layer] - lowest[layer] <
                         0.8 * (highest[layer - 1] - lowest[layer - 1]),
                     qPrintable(QStringLiteral("layer %1 swings %2 degrees, the one above %3")
                                    .arg(layer)
                                    .arg(highest[layer] - lowest[layer])
                                    .arg(highest[layer - 1] - lowest[layer - 1])));
    }

    void driftIsSlow()
    {
        const Environment soil({35, 20}, 1);
        for (auto t = 0s; t < 1h; t += 10s) {
            // Compares two moments one second apart, taken every 10 s through an hour, so a sudden
            // jump between neighbouring seconds shows up even where the swing limits still hold.
            QVERIFY(std::abs(soil.at(t + 1s, 0).moisturePercent - soil.at(t, 0).moisturePercent) <
                    0.1);
            QVERIFY(std::abs(soil.at(t + 1s, 0).temperatureCelsius -
                             soil.at(t, 0).temperatureCelsius) < 0.05);
        }
    }

    // Watered soil runs down to the mean, a layer a step wetter as before, then holds still.
    void wettedSoilSettles()
    {
        const Environment soil({30, 20}, 1, 60s);
        QCOMPARE(soil.at(0s, 0).moisturePercent, 30 + Environment::WettingExcess);
        // Halfway through the 60 s half of the excess is gone, so the decline is linear at this
        // point. Layer 1 adds its one step on top.
        QCOMPARE(soil.at(30s, 1).moisturePercent,
                 30 + Environment::MoistureStep + Environment::WettingExcess / 2);
        // Starts at 1 s because each value is compared with the second before; 59 comparisons,
        // each strictly falling.
        for (auto t = 1s; t < 60s; t += 1s)
            QVERIFY(soil.at(t, 0).moisturePercent < soil.at(t - 1s, 0).moisturePercent);
        // 60 s itself already counts as settled, and an hour later nothing has moved: soil built
        // with a settling time shows no drift once dry.
        for (const auto t : {60s, 61s, 3600s}) {
            QCOMPARE(soil.at(t, 0).moisturePercent, 30.0);
            QCOMPARE(soil.at(t, 0).temperatureCelsius, 20.0);
        }
    }

    void seedFixesTheCourse()
    {
        const Environment a({35, 20}, 5);
        const Environment b({35, 20}, 5);
        const Environment c({35, 20}, 6);
        QCOMPARE(a.at(123s, 0).moisturePercent, b.at(123s, 0).moisturePercent);
        QCOMPARE(a.at(123s, 0).temperatureCelsius, b.at(123s, 0).temperatureCelsius);
        // A differing temperature at one moment is enough to show that the seed is used.
        QVERIFY(a.at(123s, 0).temperatureCelsius != c.at(123s, 0).temperatureCelsius);
    }
};

QTEST_GUILESS_MAIN(EnvironmentTest)

#include "tst_sim_environment.moc"
