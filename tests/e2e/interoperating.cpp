// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2etest.h"
#include "ptypair.h"
#include "sensorwindow.h"

#include <QComboBox>

using namespace app;
using namespace operations;

using namespace e2e;

// Our frames against a Modbus slave that nobody here wrote: pymodbus frames, checks and answers
// the requests (the script only carries bytes). Its registers hold the measurement of the worked
// example, 40.00 % and -2.00 degrees.
void TestEndToEnd::pymodbusSlave()
{
    auto slave = SensorProcess::pymodbus();
    if (slave->failedToStart() || (slave->hasEnded() && slave->exitCode() == 77))
        QSKIP(qPrintable("no pymodbus: " + slave->log()));
    SensorWindow w(std::move(slave));
    QVERIFY2(w.isReady(), w.diagnosis());

    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    QCOMPARE(w.text(Field::Reply), QStringLiteral(" 01 03 04 0F A0 FF 38 B9 27"));
    QCOMPARE(w.text(valueField(0)), QStringLiteral("40.00"));
    QCOMPARE(w.text(valueField(1)), QStringLiteral("-02.00"));

    w.type(parameterField(2), QStringLiteral("150"));
    QVERIFY2(w.exchange({Action::WriteParameter, 2}), w.diagnosis());
    // pymodbus answers a write with its echo, of which the window takes six bytes or more.
    QVERIFY2(QStringLiteral(" 01 06 0A 04 00 96 4B BD").startsWith(w.text(Field::Reply)),
             w.diagnosis());
    w.type(parameterField(2), QString());
    QVERIFY2(w.exchange({Action::ReadParameter, 2}), w.diagnosis());
    QCOMPARE(w.text(parameterField(2)), QStringLiteral("150"));

    w.type(parameterField(0), QStringLiteral("1.2345"));
    QVERIFY2(w.exchange({Action::WriteParameter, 0}), w.diagnosis());
    QVERIFY2(w.exchange({Action::ReadParameter, 0}), w.diagnosis());
    QCOMPARE(w.text(parameterField(0)), QStringLiteral("1.2345"));
    QCOMPARE(w.ui.light(), kGreen);
    QVERIFY(w.ui.messages.shown.isEmpty());
}

// Another program holds the port: the window says which, in the port list's tooltip.
void TestEndToEnd::portHeldByAnotherProgram()
{
    PtyPair line;
    SensorWindow w(SensorProcess::simulator({QStringLiteral("--device"), line.slavePath()}));
    QVERIFY2(w.sensor->isListening(), w.diagnosis());
    QVERIFY(!w.ui.window->station().line().isOpen());
    const QString tip = w.ui.window->list(Choice::Port)->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("正被 hv7140k-sim (pid ")), qPrintable(tip));
    // A request says so too, and not that an adapter is missing.
    w.ui.click(Action::MeasureOnce);
    QCOMPARE(w.ui.messages.texts(),
             QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
    w.ui.messages.shown.clear();

    // Once the other program lets go, choosing the port again opens it and the tooltip goes.
    w.sensor.reset();
    w.replaceSensor(SensorProcess::simulator({}));
    QVERIFY2(w.isReady(), w.diagnosis());
    QCOMPARE(w.ui.window->list(Choice::Port)->toolTip(), QString());
}
