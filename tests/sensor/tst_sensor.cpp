// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensor/parameters.h"
#include "sensor/reading.h"
#include "sensor/registermap.h"
#include "sensor/scales.h"
#include "sensor/twopoint.h"

#include <QTest>
#include <limits>

using namespace sensor;

// Declared as metatypes so that these enumerations can be columns of a data table and be fetched
// back with QFETCH.
Q_DECLARE_METATYPE(Parameter)
Q_DECLARE_METATYPE(CalibrationFault)

namespace {

// NaN and Inf serve as inputs that must be refused, not as expected results: NaN is unequal even
// to itself.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

// The sensor model on its own: which register holds what, what the numbers stand for, how a typed
// value becomes a register value, and the calibration's arithmetic, with the window's rounding.
class SensorTest : public QObject
{
    Q_OBJECT

private slots:
    // Reads and writes place the parameters differently: parameter n is read at 2 + n but written
    // at 0x0A00 + 2n, so parameter 5 is read at 7 and parameter 6 written at 0x0A0C. Both lookups
    // are asked about every row's register, so a hit in one must be a miss in the other.
    void registerMap_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("read");    // the parameter a read there gives, -1 for none
        QTest::addColumn<int>("written"); // the parameter a write there sets, -1 for none
        // clang-format off
        QTest::newRow("moisture") << 0 << -1 << -1;
        QTest::newRow("temperature") << 1 << -1 << -1;
        QTest::newRow("parameter 0 read") << 2 << 0 << -1;
        QTest::newRow("parameter 5 read") << 7 << 5 << -1;
        // 2 + 6 is 8, but a read there gives the resistance, so the read lookup has to end at
        // parameter 5.
        QTest::newRow("the resistance, where parameter 6 would be") << 8 << -1 << -1;
        QTest::newRow("past the readable registers") << 9 << -1 << -1;
        QTest::newRow("below register 0") << -1 << -1 << -1;
        QTest::newRow("parameter 0 written") << 0x0A00 << -1 << 0;
        QTest::newRow("parameter 6 written") << 0x0A0C << -1 << 6;
        // Parameters sit two registers apart. Halving the distance 1 without looking at the
        // remainder would take this for parameter 0.
        QTest::newRow("between two parameters") << 0x0A01 << -1 << -1;
        // 0x0E halves to 7, one past the last parameter.
        QTest::newRow("past parameter 6") << 0x0A0E << -1 << -1;
        QTest::newRow("just below the write block") << 0x09FE << -1 << -1;
        QTest::newRow("the address register") << int(AddressRegister) << -1 << -1;
        // clang-format on
    }

    void registerMap()
    {
        QFETCH(int, reg);
        // The -1 stands for an empty result and cannot be mistaken for a parameter, since their
        // numbers start at 0.
        QTEST(parameterReadAt(reg).value_or(-1), "read");
        QTEST(parameterWrittenAt(reg).value_or(-1), "written");
    }

    // Number to register and back must give the same number, which holds each address function to
    // its lookup: a change to one side alone fails here.
    void everyParameterRoundTrips()
    {
        for (int i = 0; i < ParameterCount; ++i) {
            QCOMPARE(parameterWrittenAt(parameterWriteRegister(i)).value_or(-1), i);
            // Only the hardware range has no register to read back from.
            QCOMPARE(parameterReadable(i), i != int(Parameter::HardwareRange));
            if (parameterReadable(i))
                QCOMPARE(parameterReadAt(parameterReadOffset(i)).value_or(-1), i);
        }
        // parameterReadOffset() does not refuse the parameter that cannot be read: it gives 2 + 6
        // = 8, the resistance's register. Hence parameterReadable() has to be asked before the
        // offset is used.
        QCOMPARE(parameterReadOffset(int(Parameter::HardwareRange)), int(ResistanceRegister));
    }

    // parameterInfo() finds a parameter by its number in the table.
    void tableFollowsTheParameterNumbers()
    {
        // The size comes first: a failed QCOMPARE leaves the function, so the loop cannot index
        // past a table that is too short.
        QCOMPARE(parameters().size(), std::size_t(ParameterCount));
        for (int i = 0; i < ParameterCount; ++i)
            QCOMPARE(parameters()[std::size_t(i)].parameter, Parameter(i));
    }

    // The sign changes above 30000, not above 32767: from 30001 on, 65536 is taken off. So 64536
    // becomes -1000 hundredths, which is -10.00 degrees, while the same register read without a
    // sign is 645.36.
    void temperatureSign_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<double>("celsius");
        QTest::addColumn<double>("unsignedValue"); // moisture percent, resistance ohm
        // clang-format off
        QTest::newRow("0") << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("26 degrees") << 2600 << 2600 << 26.0 << 26.0;
        QTest::newRow("30000, the highest above zero") << 30000 << 30000 << 300.0 << 300.0;
        // 30001 - 65536 = -35535 does not fit a signed 16-bit number, so a plain cast to one would
        // leave this value positive. The hundredths need a wider type.
        QTest::newRow("30001, the lowest below zero") << 30001 << -35535 << -355.35 << 300.01;
        QTest::newRow("32768") << 32768 << -32768 << -327.68 << 327.68;
        QTest::newRow("-10 degrees") << 64536 << -1000 << -10.0 << 645.36;
        QTest::newRow("65535") << 65535 << -1 << -0.01 << 655.35;
        // clang-format on
    }

    // Only the temperature carries a sign: moisture and resistance read the same register
    // values without one.
    void temperatureSign()
    {
        QFETCH(int, raw);
        QFETCH(double, celsius);
        QFETCH(double, unsignedValue);
        const auto word = std::uint16_t(raw);
        QTEST(signedHundredths(word), "hundredths");
        QCOMPARE(temperatureCelsiusOf(word), celsius);
        QCOMPARE(moisturePercentOf(word), unsignedValue);
        QCOMPARE(resistanceOhmOf(word), unsignedValue);
        // One word is passed for both registers, so the same bits must come out unsigned as
        // moisture and signed as temperature.
        const Reading reading = readingOf(word, word);
        QCOMPARE(reading.moisturePercent, unsignedValue);
        QCOMPARE(reading.temperatureCelsius, celsius);
    }

    // The unit depends on the parameter: the scale and the slope count ten-thousandths and show
    // four decimals, the percent and ohm values count hundredths and show two, and the hardware
    // range is a plain number.
    void engineeringValues_data()
    {
        QTest::addColumn<Parameter>("parameter");
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        using P = Parameter;
        // clang-format off
        QTest::newRow("scale 1") << P::MoistureScale << 10000 << 1.0 << 4;
        QTest::newRow("scale at the register's top") << P::MoistureScale << 65535 << 6.5535 << 4;
        QTest::newRow("offset +10 %") << P::MoistureOffset << 1000 << 10.0 << 2;
        QTest::newRow("offset 65535 is -0.01 %") << P::MoistureOffset << 65535 << -0.01 << 2;
        // This offset is ordinary 16-bit two's complement, with its lowest value at 32768; the
        // temperature's limit of 30000 does not apply to it.
        QTest::newRow("offset 32768, the most negative") << P::MoistureOffset << 32768 << -327.68 << 2;
        QTest::newRow("maximum 100 %") << P::MoistureMax << 10000 << 100.0 << 2;
        QTest::newRow("minimum 65535 has no sign") << P::MoistureMin << 65535 << 655.35 << 2;
        QTest::newRow("slope 1.5") << P::TempSlope << 15000 << 1.5 << 4;
        // The zero point lies at 5000, so the value is (raw - 5000) / 100: 0 gives -50 and 65535
        // gives 605.35. Negative values come from this shift, not from a sign bit.
        QTest::newRow("OF 5000 is 0 ohm") << P::TempOffset << 5000 << 0.0 << 2;
        QTest::newRow("OF 0 is -50 ohm") << P::TempOffset << 0 << -50.0 << 2;
        QTest::newRow("OF 65535 has no sign") << P::TempOffset << 65535 << 605.35 << 2;
        QTest::newRow("hardware range 3") << P::HardwareRange << 3 << 3.0 << 0;
        // clang-format on
    }

    void engineeringValues()
    {
        QFETCH(Parameter, parameter);
        QFETCH(int, raw);
        // Doubles are compared with a small relative tolerance, which forgives the last digits of
        // a division; where 0.0 is expected the result must be exactly zero.
        QTEST(engineeringValue(parameter, std::uint16_t(raw)), "value");
        QTEST(engineeringDecimals(parameter), "decimals");
    }

    // The limits are in engineering units, after conversion. The temperature offset's -50 to 45
    // ohm, for example, are the register values 0 to 9500.
    void documentedRanges_data()
    {
        QTest::addColumn<Parameter>("parameter");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        using P = Parameter;
        QTest::newRow("moisture scale") << P::MoistureScale << 0.2 << 5.0;
        // Its register values 1000 and 64535 are the ends the other way round.
        QTest::newRow("moisture offset") << P::MoistureOffset << -10.01 << 10.0;
        QTest::newRow("moisture maximum") << P::MoistureMax << 10.0 << 100.0;
        QTest::newRow("moisture minimum") << P::MoistureMin << 0.0 << 10.0;
        QTest::newRow("temperature slope") << P::TempSlope << 0.5 << 1.5;
        QTest::newRow("temperature offset") << P::TempOffset << -50.0 << 45.0;
        QTest::newRow("hardware range") << P::HardwareRange << 1.0 << 3.0;
    }

    void documentedRanges()
    {
        QFETCH(Parameter, parameter);
        const EngineeringRange range = documentedRange(parameter);
        QTEST(range.lowest, "lowest");
        QTEST(range.highest, "highest");
    }

    // The rows sit on both sides of the limits, one register step apart where the edge matters:
    // 1000 is +10.00 % and allowed, 1001 is not.
    void withinDocumentedRange_data()
    {
        QTest::addColumn<Parameter>("parameter");
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("within");
        using P = Parameter;
        // clang-format off
        QTest::newRow("offset 0") << P::MoistureOffset << 0 << true;
        QTest::newRow("offset +10.00 %") << P::MoistureOffset << 1000 << true;
        QTest::newRow("offset +10.01 %") << P::MoistureOffset << 1001 << false;
        QTest::newRow("offset -10.01 %") << P::MoistureOffset << 64535 << true;
        QTest::newRow("offset -10.02 %") << P::MoistureOffset << 64534 << false;
        QTest::newRow("offset -0.01 %") << P::MoistureOffset << 65535 << true;
        // Compared as raw numbers, 32768 lies between the end values 1000 and 64535 and would
        // pass, while 0 would fail. The comparison has to be made on the signed value, here
        // -327.68.
        QTest::newRow("offset 32768, far below") << P::MoistureOffset << 32768 << false;
        QTest::newRow("scale below 0.2") << P::MoistureScale << 1999 << false;
        QTest::newRow("scale 0.2") << P::MoistureScale << 2000 << true;
        QTest::newRow("scale 5") << P::MoistureScale << 50000 << true;
        QTest::newRow("scale above 5") << P::MoistureScale << 50001 << false;
        QTest::newRow("minimum 65535, unsigned") << P::MoistureMin << 65535 << false;
        QTest::newRow("OF 0") << P::TempOffset << 0 << true;
        // (9501 - 5000) / 100 is 45.01 ohm, one step above the highest.
        QTest::newRow("OF 9501") << P::TempOffset << 9501 << false;
        QTest::newRow("hardware range 0") << P::HardwareRange << 0 << false;
        QTest::newRow("hardware range 4") << P::HardwareRange << 4 << false;
        // clang-format on
    }

    void withinDocumentedRange()
    {
        QFETCH(Parameter, parameter);
        QFETCH(int, raw);
        // The namespace is needed: inside the class the plain name finds this test slot, which
        // hides the function.
        QTEST(sensor::withinDocumentedRange(parameter, std::uint16_t(raw)), "within");
    }

    // Typed numbers are not the engineering values above. The moisture scale is multiplied by
    // 10000, while the offsets and the slope go out as typed. Negative numbers get 65536 added
    // before rounding, so -5 is sent as 65531, and a result that does not fit the register is
    // refused.
    void registerValues_data()
    {
        QTest::addColumn<Parameter>("parameter");
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("sent"); // -1: refused
        using P = Parameter;
        // clang-format off
        QTest::newRow("scale factor 1") << P::MoistureScale << 1.0 << 10000;
        QTest::newRow("scale 6.5535, a 32-bit product") << P::MoistureScale << 6.5535 << 65535;
        QTest::newRow("scale 6.5536 is beyond") << P::MoistureScale << 6.5536 << -1;
        QTest::newRow("scale -1") << P::MoistureScale << -1.0 << 55536;
        QTest::newRow("scale -7 is below") << P::MoistureScale << -7.0 << -1;
        QTest::newRow("offset -5") << P::MoistureOffset << -5.0 << 65531;
        // Negative zero does not compare below zero. Judging by its sign bit would add 65536 and
        // refuse a valid 0.
        QTest::newRow("negative zero") << P::MoistureOffset << -0.0 << 0;
        QTest::newRow("65535") << P::MoistureMax << 65535.0 << 65535;
        // Rounding would bring this to 65535, yet it is refused: the limit applies to the
        // unrounded number.
        QTest::newRow("65535.4, a float above 65535") << P::MoistureMax << 65535.4 << -1;
        QTest::newRow("-65535") << P::MoistureMax << -65535.0 << 1;
        // Adding 65536 would give 0.5, which rounds to a valid 0, so the lower limit must be
        // checked before the addition.
        QTest::newRow("-65535.5") << P::MoistureMax << -65535.5 << -1;
        // -0.3 + 65536 = 65535.7 rounds up to 65536, one too many, so the range matters after
        // rounding as well.
        QTest::newRow("-0.3 rounds to 65536") << P::MoistureMax << -0.3 << -1;
        QTest::newRow("-0.5 is 65535.5, to even 65536") << P::MoistureMax << -0.5 << -1;
        QTest::newRow("-1.5 is 65534.5, to even 65534") << P::MoistureMax << -1.5 << 65534;
        QTest::newRow("2.5 to even") << P::MoistureMax << 2.5 << 2;
        QTest::newRow("3.5 to even") << P::MoistureMax << 3.5 << 4;
        // As a 32-bit float 65533.499 is 65533.5.
        QTest::newRow("65533.499 as a float") << P::MoistureMax << 65533.499 << 65534;
        // For the minimum alone, the exact numbers 1, 2, 4 and 8 are replaced by the codes 12 to
        // 15. The rows for the maximum and the hardware range show that other parameters send them
        // unchanged.
        QTest::newRow("minimum 1 is code 12") << P::MoistureMin << 1.0 << 12;
        QTest::newRow("minimum 2 is code 13") << P::MoistureMin << 2.0 << 13;
        QTest::newRow("minimum 4 is code 14") << P::MoistureMin << 4.0 << 14;
        QTest::newRow("minimum 8 is code 15") << P::MoistureMin << 8.0 << 15;
        QTest::newRow("minimum 3 is no code") << P::MoistureMin << 3.0 << 3;
        QTest::newRow("minimum 0") << P::MoistureMin << 0.0 << 0;
        QTest::newRow("minimum 500") << P::MoistureMin << 500.0 << 500;
        QTest::newRow("minimum 1.0000000001, the float 1") << P::MoistureMin << 1.0000000001 << 12;
        // 1.5 is compared with the coded numbers while still 1.5, finds none, and then rounds to
        // 2. Rounding first would turn it into code 13.
        QTest::newRow("minimum 1.5, coded before rounding") << P::MoistureMin << 1.5 << 2;
        QTest::newRow("maximum 8 is no code") << P::MoistureMax << 8.0 << 8;
        QTest::newRow("hardware range 1 is no code") << P::HardwareRange << 1.0 << 1;
        // The slope takes no factor of 10000: it is typed in ten-thousandths already, as
        // twoPointCorrection() gives it, and -9975 + 65536 = 55561.
        QTest::newRow("slope -9975") << P::TempSlope << -9975.0 << 55561;
        // NaN is neither above nor below a limit, so a check that looks just for numbers outside
        // the range would let it through.
        QTest::newRow("not a number") << P::TempOffset << NaN << -1;
        QTest::newRow("infinite") << P::TempOffset << Inf << -1;
        QTest::newRow("minus infinite") << P::TempOffset << -Inf << -1;
        QTest::newRow("twice the register's range") << P::TempOffset << 131070.0 << -1;
        // Far beyond any integer type: the range must be checked before the conversion, whose
        // result would be undefined.
        QTest::newRow("1e30") << P::TempOffset << 1e30 << -1;
        // clang-format on
    }

    void registerValues()
    {
        QFETCH(Parameter, parameter);
        QFETCH(double, typed);
        const auto value = parameterRegisterValue(parameter, typed);
        QTEST(value ? int(*value) : -1, "sent");
    }

    // A half goes to the even neighbour, so 0.5 gives 0 and -2.5 gives -2, while anything off the
    // half goes to the nearest integer. For -0.5 a result of -0.0 passes too, since the zeros
    // compare equal.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("just below a half") << 2.4999999 << 2.0;
        QTest::newRow("just above a half") << 2.5000001 << 3.0;
        QTest::newRow("65535.5") << 65535.5 << 65536.0;
    }

    void roundHalfEven()
    {
        QFETCH(double, v);
        QTEST(sensor::roundHalfEven(v), "rounded");
    }

    // The slope is the true span over the reading span in ten-thousandths; the offset is lowTrue -
    // ratio * lowReading in hundredths, plus 5000. Both round down: 38.5 / 38.6 gives 9974.09 and
    // so 9974. The offset uses the unrounded ratio: 100 - 100.2 * 0.997409 is 0.0596 ohm, hence
    // 5005, where the rounded 0.9974 would give 5006.
    void twoPointCorrections_data()
    {
        QTest::addColumn<double>("lowTrue");
        QTest::addColumn<double>("highTrue");
        QTest::addColumn<double>("lowReading");
        QTest::addColumn<double>("highReading");
        QTest::addColumn<int>("slope");
        QTest::addColumn<double>("offset");
        // clang-format off
        QTest::newRow("reads 100.2 / 138.8") << 100.0 << 138.5 << 100.2 << 138.8 << 9974 << 5005.0;
        QTest::newRow("reads 99.8 / 138.9") << 100.0 << 138.5 << 99.8 << 138.9 << 9846 << 5173.0;
        QTest::newRow("exact") << 100.0 << 138.5 << 100.0 << 138.5 << 10000 << 5000.0;
        QTest::newRow("offset -1 ohm") << 100.0 << 138.5 << 101.0 << 139.5 << 10000 << 4900.0;
        // 0.47 ohm is the float 0.4699999...; times 100 in 32 bits it is 47, in 64 bits 46.99999...
        QTest::newRow("offset 0.47 ohm, a 32-bit product") << 100.0 << 138.5 << 99.53 << 138.03 << 10000 << 5047.0;
        // -9974.09 becomes -9975: down means towards minus infinity, not towards zero.
        QTest::newRow("negative slope") << 138.5 << 100.0 << 100.2 << 138.8 << -9975 << 28844.0;
        QTest::newRow("offset 0.125 ohm rounds down") << 100.0 << 200.0 << 99.875 << 199.875 << 10000 << 5012.0;
        // -12.5 hundredths become -13, hence 4987; cutting off the fraction would give 4988.
        QTest::newRow("offset -0.125 ohm rounds down") << 100.0 << 200.0 << 100.125 << 200.125 << 10000 << 4987.0;
        // Equal true values are allowed, as they divide nothing: the slope is 0 and the offset the
        // full 100 ohm, 10000 + 5000.
        QTest::newRow("true values equal, slope 0") << 100.0 << 100.0 << 100.0 << 138.5 << 0 << 15000.0;
        QTest::newRow("a ratio of 2^17 fits 32 bits") << 0.0 << 131072.0 << 0.0 << 1.0 << 1310720000 << 5000.0;
        // clang-format on
    }

    void twoPointCorrections()
    {
        QFETCH(double, lowTrue);
        QFETCH(double, highTrue);
        QFETCH(double, lowReading);
        QFETCH(double, highReading);
        // All four numbers are doubles, so the compiler would not notice a swap: both true values
        // come first, then both readings.
        const auto result = twoPointCorrection({lowTrue, highTrue, lowReading, highReading});
        // The result holds either a correction or a fault. get_if gives null for the other one,
        // and QVERIFY leaves before it is dereferenced.
        const auto *correction = std::get_if<Correction>(&result);
        QVERIFY(correction);
        QTEST(int(correction->slope), "slope");
        QTEST(double(correction->offset), "offset");
    }

    // These rows must yield a fault instead of numbers: readings that do not rise, or a slope or
    // offset that its type cannot hold.
    void twoPointFaults_data()
    {
        QTest::addColumn<double>("lowTrue");
        QTest::addColumn<double>("highTrue");
        QTest::addColumn<double>("lowReading");
        QTest::addColumn<double>("highReading");
        QTest::addColumn<CalibrationFault>("fault");
        using F = CalibrationFault;
        // clang-format off
        QTest::newRow("readings equal") << 100.0 << 138.5 << 0.0 << 0.0 << F::ReadingsNotRising;
        QTest::newRow("readings falling") << 100.0 << 138.5 << 138.8 << 100.2 << F::ReadingsNotRising;
        // No comparison with NaN is true, so the check has to ask whether the readings rise;
        // asking whether they are equal or falling would miss it.
        QTest::newRow("a reading not a number") << 100.0 << 138.5 << 100.2 << NaN << F::ReadingsNotRising;
        // 262144 * 10000 = 2621440000 is above the 32-bit limit of 2147483647; half of it, in the
        // table of corrections, still fits.
        QTest::newRow("a ratio of 2^18 is beyond 32 bits") << 0.0 << 262144.0 << 0.0 << 1.0 << F::OutOfRange;
        QTest::newRow("and below them") << 262144.0 << 0.0 << 0.0 << 1.0 << F::OutOfRange;
        QTest::newRow("ratio beyond any number") << 0.0 << 1e300 << 0.0 << 1e-300 << F::OutOfRange;
        QTest::newRow("offset beyond a float") << 1e39 << 1e39 << 0.0 << 1.0 << F::OutOfRange;
        // 3e38 itself fits a float, whose limit is about 3.4e38, but a hundred times as much does
        // not.
        QTest::newRow("offset's hundredths beyond a float") << 3e38 << 3e38 << 0.0 << 1.0 << F::OutOfRange;
        // Infinity is above 100.2, so these readings do rise, and 38.5 / infinity is 0, a slope
        // that fits. Checking the slope's size alone would let this through.
        QTest::newRow("an infinite reading") << 100.0 << 138.5 << 100.2 << Inf << F::OutOfRange;
        // clang-format on
    }

    void twoPointFaults()
    {
        QFETCH(double, lowTrue);
        QFETCH(double, highTrue);
        QFETCH(double, lowReading);
        QFETCH(double, highReading);
        const auto result = twoPointCorrection({lowTrue, highTrue, lowReading, highReading});
        const auto *fault = std::get_if<CalibrationFault>(&result);
        QVERIFY(fault);
        QTEST(*fault, "fault");
    }
};

QTEST_GUILESS_MAIN(SensorTest)

#include "tst_sensor.moc"
