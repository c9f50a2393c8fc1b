// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2etest.h"
#include "sensorwindow.h"
#include "sim/pt100.h"

#include <cmath>

using namespace app;
using namespace operations;
using namespace sim;

using namespace e2e;

namespace {

// The error of the simulated sensor's resistance measurement: R measured = gain x R + offset.
constexpr double kGain = 1.01;
constexpr double kOffsetOhm = 0.5;

std::unique_ptr<SensorProcess> sensorAt(double celsius)
{
    return SensorProcess::simulator({"--pt100-gain", QString::number(kGain), "--pt100-offset",
                                     QString::number(kOffsetOhm), "--temperature",
                                     QString::number(celsius)});
}

// What a multimeter on the PT100 reads while the sensor measures this: the simulated error
// undone. The soil drifts, so the truth is taken at the moment of each reading.
double trueOhm(double measuredOhm)
{
    return (measuredOhm - kOffsetOhm) / kGain;
}

} // namespace

// The operator's two-point calibration. The simulator keeps one mean temperature per run and
// forgets written parameters when it ends, so the low point, the high point and the check at
// room temperature are three runs of a sensor with the same PT100 error, one after the other on
// COM4; the check run gets the computed parameters written.
void TestEndToEnd::twoPointCalibration()
{
    SensorWindow w(sensorAt(0));
    QVERIFY2(w.isReady(), w.diagnosis());
    QVERIFY2(w.exchange(Button{Action::ReadLowPoint}), w.diagnosis());
    const double ra = w.number(Field::LowReading);
    QVERIFY2(ra > 95 && ra < 105, qPrintable(w.text(Field::LowReading)));
    w.type(Field::LowTrue, QString::number(trueOhm(ra), 'f', 3));

    w.replaceSensor(sensorAt(100));
    QVERIFY2(w.exchange(Button{Action::ReadHighPoint}), w.diagnosis());
    const double rb = w.number(Field::HighReading);
    QVERIFY2(rb > 135 && rb < 145, qPrintable(w.text(Field::HighReading)));
    QCOMPARE(w.number(Field::LowReading), ra);
    w.type(Field::HighTrue, QString::number(trueOhm(rb), 'f', 3));

    w.ui.click(Action::Calibrate);
    QVERIFY(w.ui.messages.shown.isEmpty());
    const QString slope = w.text(parameterField(4));
    const QString offset = w.text(parameterField(5));
    // The slope and offset that undo the error, in the sensor's units, to a unit or two.
    QVERIFY2(qAbs(slope.toDouble() - 10000 / kGain) <= 2, qPrintable(slope));
    QVERIFY2(qAbs(offset.toDouble() - (5000 - 100 * kOffsetOhm / kGain)) <= 2, qPrintable(offset));

    w.replaceSensor(sensorAt(25));
    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    const double uncalibrated = w.number(valueField(1));
    for (const Button button :
         {Button{Action::WriteParameter, 4}, Button{Action::WriteParameter, 5},
          Button{Action::ReadParameter, 4}, Button{Action::ReadParameter, 5}})
        QVERIFY2(w.exchange(button), w.diagnosis());
    QCOMPARE(w.text(parameterField(4)), slope);
    QCOMPARE(w.text(parameterField(5)), offset);

    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    const double calibrated = w.number(valueField(1));
    // The reference: the resistance that the sensor measures right after, as the multimeter
    // would read it.
    QVERIFY2(w.exchange(Button{Action::ReadLowPoint}), w.diagnosis());
    const double reference = pt100Temperature(trueOhm(w.number(Field::LowReading)));
    QVERIFY2(std::abs(calibrated - reference) <= 0.1,
             qPrintable(QStringLiteral("%1 against %2").arg(calibrated).arg(reference)));
    QVERIFY2(std::abs(uncalibrated - reference) > 1,
             qPrintable(QStringLiteral("%1 against %2").arg(uncalibrated).arg(reference)));
    QVERIFY(w.ui.messages.shown.isEmpty());
}
