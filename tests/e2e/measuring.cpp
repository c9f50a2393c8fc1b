// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2etest.h"
#include "sensorwindow.h"

#include <QTimer>

using namespace app;
using namespace operations;

using namespace e2e;

namespace {

// How far the simulated soil wanders from its mean, and what rounding to hundredths adds.
constexpr double kMoistureDrift = 3.5 + 0.01;
constexpr double kTemperatureDrift = 1.7 + 0.02;

// A PT100 measured without error, so that the sensor reports the soil's own temperature.
const QStringList kExactPt100{"--pt100-gain", "1", "--pt100-offset", "0"};

} // namespace

void TestEndToEnd::singleMeasurement_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<double>("moisture");
    QTest::addColumn<double>("temperature");
    QTest::newRow("4800") << 4800 << 30.0 << -5.0;
    QTest::newRow("9600") << 9600 << 40.0 << 15.0;
    QTest::newRow("14400") << 14400 << 55.0 << 30.0;
    QTest::newRow("19200") << 19200 << 20.0 << 0.5;
}

void TestEndToEnd::singleMeasurement()
{
    QFETCH(int, baud);
    QFETCH(double, moisture);
    QFETCH(double, temperature);
    SensorWindow w(SensorProcess::simulator(
                       kExactPt100 + QStringList{"--moisture", QString::number(moisture),
                                                 "--temperature", QString::number(temperature)},
                       baud),
                   baud);
    QVERIFY2(w.isReady(), w.diagnosis());

    const qsizetype mark = w.sensor->mark();
    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    // The sensor got the request that the window shows, and the window shows its whole reply.
    QCOMPARE(w.sensor->receivedSince(mark), QByteArray::fromHex(w.text(Field::Request).toLatin1()));
    QCOMPARE(w.ui.light(), kGreen);

    const QByteArray reply = w.shownReply();
    QCOMPARE(reply.size(), 9);
    QCOMPARE(hundredths(w.text(valueField(0))), registerOf(reply, 0));
    QCOMPARE(hundredths(w.text(valueField(1))), std::int16_t(registerOf(reply, 1)));
    QVERIFY2(qAbs(w.number(valueField(0)) - moisture) <= kMoistureDrift,
             qPrintable(w.text(valueField(0))));
    QVERIFY2(qAbs(w.number(valueField(1)) - temperature) <= kTemperatureDrift,
             qPrintable(w.text(valueField(1))));
    QVERIFY(w.ui.messages.shown.isEmpty());
}

void TestEndToEnd::cyclicPollingKeepsUp()
{
    constexpr int kTicks = 40;
    SensorWindow w(SensorProcess::simulator({}, 19200), 19200);
    QVERIFY2(w.isReady(), w.diagnosis());
    const qsizetype mark = w.sensor->mark();

    // Each receive event writes its reply to the reply field. Counted as it is written: the
    // window paints only what is there when it comes round, and the next tick may come first.
    int decoded = 0;
    QObject::connect(&w.ui.window->station().line(), &serial::SerialLine::arrived,
                     w.ui.window.get(), [&](const QByteArray &, const QByteArray &taken) {
                         if (!taken.isEmpty())
                             ++decoded;
                     });

    w.type(Field::PollInterval, QStringLiteral("50"));
    w.ui.click(Action::StartPolling);
    // The poll count starts at 1 and counts each tick that sent. All replies but the last one's are
    // in.
    QTRY_VERIFY_WITH_TIMEOUT(w.number(Field::PollCount) >= kTicks + 1, 20000);
    const int sentSoFar = int(w.number(Field::PollCount)) - 1;
    QVERIFY2(decoded >= sentSoFar - 1,
             qPrintable(QStringLiteral("%1 of %2").arg(decoded).arg(sentSoFar)));

    w.ui.click(Action::StopPolling);
    QVERIFY(!w.ui.window->station().measurement().pollTimer().isActive());
    const int ticks = int(w.number(Field::PollCount)) - 1;
    // The last reply may still be on its way; it is decoded after the stop, and none was lost.
    QTRY_COMPARE_WITH_TIMEOUT(decoded, ticks, 10000);
    // The sensor's log comes in on its own time.
    QTRY_COMPARE(w.sensor->receivedSince(mark).size(), qsizetype(8) * ticks);
    QTRY_COMPARE(w.sensor->sentSince(mark).size(), qsizetype(9) * ticks);
    // Each reply was one event of the line; the event count starts at 1 too.
    QCOMPARE(w.text(Field::EventCount), QString::number(ticks + 1));
    QCOMPARE(w.ui.light(), kGreen);
    QVERIFY(w.ui.messages.shown.isEmpty());
}
