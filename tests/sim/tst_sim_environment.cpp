#include "sim/environment.h"

#include <QTest>
#include <cmath>

using namespace sim;

using namespace std::chrono_literals;

class EnvironmentTest : public QObject
{
    Q_OBJECT

private slots:
    void driftStaysNearTheMean_data()
    {
        QTest::addColumn<double>("moisture");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<quint32>("seed");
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
        double lowest = temperature;
        double highest = temperature;
        for (auto t = 0s; t < 2h; t += 7s) {
            const Conditions now = soil.at(t);
            QVERIFY(std::abs(now.moisturePercent - moisture) <= Environment::MoistureSwing);
            QVERIFY(std::abs(now.temperatureCelsius - temperature) <=
                    Environment::TemperatureSwing);
            lowest = std::min(lowest, now.temperatureCelsius);
            highest = std::max(highest, now.temperatureCelsius);
        }
        QVERIFY2(highest - lowest > 2, "the soil should drift, not stand still");
    }

    void driftIsSlow()
    {
        const Environment soil({35, 20}, 1);
        for (auto t = 0s; t < 1h; t += 10s) {
            QVERIFY(std::abs(soil.at(t + 1s).moisturePercent - soil.at(t).moisturePercent) < 0.1);
            QVERIFY(std::abs(soil.at(t + 1s).temperatureCelsius - soil.at(t).temperatureCelsius) <
                    0.05);
        }
    }

    void seedFixesTheCourse()
    {
        const Environment a({35, 20}, 5);
        const Environment b({35, 20}, 5);
        const Environment c({35, 20}, 6);
        QCOMPARE(a.at(123s).moisturePercent, b.at(123s).moisturePercent);
        QCOMPARE(a.at(123s).temperatureCelsius, b.at(123s).temperatureCelsius);
        QVERIFY(a.at(123s).temperatureCelsius != c.at(123s).temperatureCelsius);
    }
};

QTEST_GUILESS_MAIN(EnvironmentTest)

#include "tst_sim_environment.moc"
