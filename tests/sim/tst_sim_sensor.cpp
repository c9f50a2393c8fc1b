// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensor/twopoint.h"
#include "sim/pt100.h"
#include "sim/sensor.h"

#include <QTest>
#include <cmath>

using namespace sim;

namespace {

// Exercises one Sensor directly, without frames or a process: parameters go in through
// writeRegister(), and the effect is read back through readRegister() for given conditions, soil
// moisture first and then temperature. The sensor keeps its parameters and station between calls,
// so the order of writes and reads matters, above all in the calibration case, which reads,
// corrects and reads again. A Pt100Error given at construction distorts the resistance; this one
// leaves it as it is, so that expected values can be worked out by hand.
constexpr Pt100Error kExact{1.0, 0.0};

using sensor::Parameter;

// Parameters lie two addresses apart: number 0 is at 0x0A00 and number 6 at 0x0A0C.
std::uint16_t parameterAddress(Parameter p)
{
    return sensor::parameterWriteRegister(int(p));
}

// The temperature register as the tool shows it: two's complement hundredths.
double temperatureShown(const Sensor &sensor, double celsius)
{
    // The cast brings the sign back: 64536 becomes -1000, shown as -10.0. The moisture of 0 plays
    // no part in this register.
    return static_cast<std::int16_t>(sensor.readRegister(1, {0, celsius})) / 100.0;
}

} // namespace

class SensorTest : public QObject
{
    Q_OBJECT

private slots:
    void parametersStartAtTheirDefaults()
    {
        const Sensor sensor(1, {});
        const QList<std::uint16_t> registers{
            sensor.readRegister(2, {}), sensor.readRegister(3, {}), sensor.readRegister(4, {}),
            sensor.readRegister(5, {}), sensor.readRegister(6, {}), sensor.readRegister(7, {})};
        // The inner parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(registers, (QList<std::uint16_t>{10000, 0, 10000, 0, 10000, 5000}));
        // The range is asked through parameter(), as registers 2 to 7 hold the other six
        // parameters and register 8 the resistance.
        QCOMPARE(sensor.parameter(Parameter::HardwareRange), 1);
    }

    void moisture_data()
    {
        QTest::addColumn<double>("soil");
        // Each row changes this one parameter and leaves the others at their defaults.
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // clang-format off
        QTest::newRow("as measured") << 35.0 << int(Parameter::MoistureScale) << 10000 << 3500;
        // A scale of 10000 means 1.0, so 20000 doubles 3500 to 7000.
        QTest::newRow("scale 2.0") << 35.0 << int(Parameter::MoistureScale) << 20000 << 7000;
        QTest::newRow("offset +1.5 %") << 35.0 << int(Parameter::MoistureOffset) << 150 << 3650;
        // 65036 is taken as -500, so 3500 becomes 3000.
        QTest::newRow("offset -5 % (two's complement)") << 35.0 << int(Parameter::MoistureOffset) << 65536 - 500 << 3000;
        QTest::newRow("held at the maximum") << 35.0 << int(Parameter::MoistureMax) << 3000 << 3000;
        // 5 % is 500, below the minimum of 800, so 800 is shown.
        QTest::newRow("held at the minimum") << 5.0 << int(Parameter::MoistureMin) << 800 << 800;
        QTest::newRow("range 2 ends at 50 %") << 60.0 << int(Parameter::HardwareRange) << 2 << 5000;
        QTest::newRow("range 3 ends at 25 %") << 60.0 << int(Parameter::HardwareRange) << 3 << 2500;
        // The range cuts off and does not rescale: 20 % stays 2000.
        QTest::newRow("range 3 below its end") << 20.0 << int(Parameter::HardwareRange) << 3 << 2000;
        // clang-format on
    }

    void moisture()
    {
        QFETCH(double, soil);
        QFETCH(int, parameter);
        QFETCH(int, value);
        QFETCH(int, expected);
        Sensor sensor(1, {});
        // An empty result means the write was taken; otherwise it holds the exception code.
        QVERIFY(
            !sensor.writeRegister(parameterAddress(Parameter(parameter)), std::uint16_t(value)));
        QCOMPARE(sensor.readRegister(0, {soil, 20}), expected);
    }

    void temperatureAndResistance_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<int>("temperatureRegister");
        QTest::addColumn<int>("resistanceRegister");
        QTest::newRow("0 °C") << 0.0 << 0 << 10000;
        // The resistance is linear, 100 ohm at 0 °C and 0.385 ohm more for each degree: 100 + 26 ×
        // 0.385 = 110.01 ohm, held as 11001.
        QTest::newRow("26 °C") << 26.0 << 2600 << 11001;
        // 100 - 3.85 = 96.15 ohm; only the temperature needs a sign.
        QTest::newRow("-10 °C, two's complement") << -10.0 << 65536 - 1000 << 9615;
        QTest::newRow("100 °C") << 100.0 << 10000 << 13850;
    }

    void temperatureAndResistance()
    {
        QFETCH(double, celsius);
        QFETCH(int, temperatureRegister);
        QFETCH(int, resistanceRegister);
        const Sensor sensor(1, kExact);
        QCOMPARE(sensor.readRegister(1, {0, celsius}), temperatureRegister);
        QCOMPARE(sensor.readRegister(8, {0, celsius}), resistanceRegister);
    }

    void measurementErrorShowsBeforeCalibration()
    {
        const Sensor sensor(1, {1.003, 0.2});
        QCOMPARE(sensor.readRegister(8, {0, 0}), 10050); // 1.003 × 100 + 0.2 ohm
        // At 20 °C the true 107.7 ohm reads as 108.22, which at 0.385 ohm a degree is about 21.4
        // °C.
        QVERIFY(temperatureShown(sensor, 20) > 21);
    }

    // The operator measures the true resistance at a low and a high point, the tool reads the
    // sensor's resistance there and computes the slope and offset; once they are written, the
    // sensor reports the true temperature.
    void twoPointCalibrationCorrects_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("offsetOhm");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("default error, 0 and 100 °C") << 1.003 << 0.2 << 0.0 << 100.0;
        QTest::newRow("reads low") << 0.99 << -0.5 << 0.0 << 100.0;
        QTest::newRow("reads high") << 1.02 << 1.5 << 0.0 << 100.0;
        // The points span only 30 degrees, yet the check below runs from -20 to 120 °C, so small
        // rounding errors grow most here.
        QTest::newRow("narrow points") << 1.003 << 0.2 << 10.0 << 40.0;
        QTest::newRow("no error") << 1.0 << 0.0 << 0.0 << 100.0;
    }

    void twoPointCalibrationCorrects()
    {
        QFETCH(double, gain);
        QFETCH(double, offsetOhm);
        QFETCH(double, low);
        QFETCH(double, high);
        Sensor sensor(1, {gain, offsetOhm});

        // True values come first, then the sensor's own, each low before high. The register holds
        // hundredths of an ohm, hence the division. Both readings come before the writes, so they
        // show the error uncorrected: in the first row 100.5 ohm where 100 is true.
        const auto result = sensor::twoPointCorrection(
            {pt100Resistance(low), pt100Resistance(high),
             sensor.readRegister(sensor::ResistanceRegister, {0, low}) / 100.0,
             sensor.readRegister(sensor::ResistanceRegister, {0, high}) / 100.0});
        const auto &correction = std::get<sensor::Correction>(result);
        QVERIFY(!sensor.writeRegister(parameterAddress(Parameter::TempSlope),
                                      std::uint16_t(correction.slope)));
        // The cast turns a negative offset into two's complement, the form the register takes.
        QVERIFY(!sensor.writeRegister(parameterAddress(Parameter::TempOffset),
                                      std::uint16_t(correction.offset)));

        // Steps of 2.5 are exact in a double, so the loop does reach 120. The tolerance leaves
        // room for rounding: one hundredth of an ohm is already about 0.026 °C.
        for (double celsius = -20; celsius <= 120; celsius += 2.5)
            QVERIFY2(std::abs(temperatureShown(sensor, celsius) - celsius) <= 0.1,
                     qPrintable(QStringLiteral("%1 °C shown as %2")
                                    .arg(celsius)
                                    .arg(temperatureShown(sensor, celsius))));
    }

    void writes_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("refusal"); // 0: taken
        QTest::newRow("parameter 0") << 0x0A00 << 12345 << 0;
        QTest::newRow("parameter 6, range 3") << 0x0A0C << 3 << 0;
        // The address is right but the value is not, which gives code 3; the ranges are 1 to 3.
        QTest::newRow("parameter 6, range 0") << 0x0A0C << 0 << 3;
        QTest::newRow("parameter 6, range 4") << 0x0A0C << 4 << 3;
        // Code 2 is for an address that takes no write: here one between two parameters, below one
        // past the last and a measurement.
        QTest::newRow("between parameters") << 0x0A01 << 1 << 2;
        QTest::newRow("past parameter 6") << 0x0A0E << 1 << 2;
        QTest::newRow("a measurement") << 0x0000 << 1 << 2;
        QTest::newRow("station 1") << 0x0B00 << 1 << 0;
        QTest::newRow("station 247") << 0x0B00 << 247 << 0;
        // Stations 1 to 247 are allowed; this row and the next lie just outside.
        QTest::newRow("station 0") << 0x0B00 << 0 << 3;
        QTest::newRow("station 248") << 0x0B00 << 248 << 3;
    }

    void writes()
    {
        QFETCH(int, address);
        QFETCH(int, value);
        QFETCH(int, refusal);
        // Station 9 is written by none of the rows, so a refused change can be told from one that
        // was taken.
        Sensor sensor(9, {});
        const auto refused = sensor.writeRegister(std::uint16_t(address), std::uint16_t(value));
        QCOMPARE(refused ? int(*refused) : 0, refusal);
        // Before ::, the name sensor means the namespace, even with a local variable of that name.
        if (address == sensor::AddressRegister)
            QCOMPARE(sensor.station(), refusal ? 9 : value);
    }
};

QTEST_GUILESS_MAIN(SensorTest)

#include "tst_sim_sensor.moc"
