// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2etest.h"
#include "sensorwindow.h"

using namespace app;
using namespace operations;

using namespace e2e;

namespace {

const QString kNoReply = QStringLiteral("-- no reply");
constexpr int kWriteThreshold = 6;

// The reply to a write is the echo of the request, as much of it as the window took in.
bool showsEcho(const SensorWindow &w)
{
    const QByteArray request = QByteArray::fromHex(w.text(Field::Request).toLatin1());
    return w.shownReply().size() >= kWriteThreshold && request.startsWith(w.shownReply());
}

} // namespace

void TestEndToEnd::parameterWrittenAndReadBack_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<QString>("atStart"); // what the simulated sensor holds before the write
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    const auto row = [](const char *name, int i, const char *atStart, const char *typed,
                        const char *readBack) {
        // clang-format off
        QTest::newRow(name) << i << QString::fromLatin1(atStart) << QString::fromLatin1(typed) << QString::fromLatin1(readBack);
    };
    row("0 scale", 0, "1.0000", "1.2345", "1.2345");
    row("1 offset, negative as two's complement", 1, "0", "-150", "65386");
    row("2 maximum", 2, "10000", "9000", "9000");
    row("3 minimum, 8 goes out as 15", 3, "0", "8", "15");
    row("3 minimum, 3 as typed", 3, "0", "3", "3");
    row("4 slope", 4, "10000", "9876", "9876");
    row("5 offset", 5, "5000", "4321", "4321");
    // clang-format on
}

void TestEndToEnd::parameterWrittenAndReadBack()
{
    QFETCH(int, i);
    QFETCH(QString, atStart);
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    SensorWindow w(SensorProcess::simulator({}));
    QVERIFY2(w.isReady(), w.diagnosis());
    const Button read{Action::ReadParameter, i};

    // Reading first also makes this parameter the one whose code the write of parameter 3 tests.
    QVERIFY2(w.exchange(read), w.diagnosis());
    QCOMPARE(w.text(parameterField(i)), atStart);

    w.type(parameterField(i), typed);
    QVERIFY2(w.exchange({Action::WriteParameter, i}), w.diagnosis());
    QVERIFY2(showsEcho(w), w.diagnosis());
    QCOMPARE(w.ui.light(), kGreen);

    w.type(parameterField(i), QString());
    QVERIFY2(w.exchange(read), w.diagnosis());
    QCOMPARE(w.text(parameterField(i)), readBack);
    QVERIFY(w.ui.messages.shown.isEmpty());
}

void TestEndToEnd::addressQueryAndChange()
{
    SensorWindow w(SensorProcess::simulator({"--station", "7"}));
    QVERIFY2(w.isReady(), w.diagnosis());

    // Start-up puts station 1 into the request fields, and a sensor at 7 does not answer it.
    QVERIFY2(w.exchangeNoted(Button{Action::MeasureOnce}, kNoReply), w.diagnosis());
    QCOMPARE(w.ui.light(), kYellow);

    // The query goes to station 250, which the sensor answers at any address.
    QVERIFY2(w.exchange(Button{Action::QueryAddress}), w.diagnosis());
    QCOMPARE(w.text(Field::Station), QStringLiteral("7"));
    QCOMPARE(w.text(Field::CurrentAddress), QStringLiteral("7"));
    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    QCOMPARE(w.shownReply().at(0), '\x07');

    // The query left the old address in place; the echo of the change still comes from it.
    w.type(Field::NewAddress, QStringLiteral("5"));
    QVERIFY2(w.exchange(Button{Action::ChangeAddress}), w.diagnosis());
    QVERIFY2(showsEcho(w), w.diagnosis());
    QCOMPARE(w.shownReply().at(0), '\x07');
    QCOMPARE(w.text(Field::Station), QStringLiteral("5"));
    QCOMPARE(w.text(Field::CurrentAddress), QStringLiteral("5"));

    const qsizetype mark = w.sensor->mark();
    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    QCOMPARE(w.sensor->receivedSince(mark).at(0), '\x05');
    QCOMPARE(w.shownReply().at(0), '\x05');
    QCOMPARE(w.shownReply().size(), 9);

    w.type(Field::Station, QStringLiteral("7"));
    QVERIFY2(w.exchangeNoted(Button{Action::MeasureOnce}, kNoReply), w.diagnosis());
    QVERIFY2(w.exchange(Button{Action::QueryAddress}), w.diagnosis());
    QCOMPARE(w.text(Field::Station), QStringLiteral("5"));
    QVERIFY(w.ui.messages.shown.isEmpty());
}
