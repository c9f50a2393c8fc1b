// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/linetiming.h"
#include "sim/rtuframer.h"

#include <QTest>

using namespace modbus;
using namespace sim;

using namespace std::chrono_literals;

// Chunks of bytes as they reach the slave, each with its arrival in microseconds.
struct Arrival
{
    // Counted from the start of the case; a row lists its arrivals in rising order.
    int atUs;
    QByteArray bytes;
};
Q_DECLARE_METATYPE(QList<Arrival>)

class FramerTest : public QObject
{
    Q_OBJECT

private slots:
    void silentInterval_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("expectedUs");
        QTest::newRow("4800: 3.5 characters") << 4800 << 7290;
        // The values fit characters of ten bits in whole microseconds: 10 / 9600 s is 1041 us, and
        // 3.5 times that, cut to whole microseconds, is 3643.
        QTest::newRow("9600: 3.5 characters") << 9600 << 3643;
        QTest::newRow("19200: 3.5 characters") << 19200 << 1820;
        QTest::newRow("38400: fixed 1.75 ms") << 38400 << 1750;
        QTest::newRow("115200: fixed 1.75 ms") << 115200 << 1750;
    }

    void silentInterval()
    {
        QFETCH(int, baud);
        QFETCH(int, expectedUs);
        // The leading colons are needed because the slot of the same name hides the function.
        QCOMPARE(::silentInterval(baud).count(), expectedUs);
    }

    void frames_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<QList<Arrival>>("arrivals");
        QTest::addColumn<QList<QByteArray>>("expected");
        const QByteArray a = QByteArray::fromHex("0103000000");
        const QByteArray b = QByteArray::fromHex("02c40b");
        // clang-format off
        QTest::newRow("one burst") << 9600 << QList<Arrival>{{0, a + b}} << QList<QByteArray>{a + b};
        QTest::newRow("pieces closer than 3.5 characters") << 9600 << QList<Arrival>{{0, a}, {3600, b}} << QList<QByteArray>{a + b};
        // At 9600 baud the limit is 3643 us: the 3600 us gap above joins the pieces, while 3700 us
        // parts them.
        QTest::newRow("pieces 3.5 characters apart") << 9600 << QList<Arrival>{{0, a}, {3700, b}} << QList<QByteArray>{a, b};
        QTest::newRow("19200 keeps 1.8 ms together") << 19200 << QList<Arrival>{{0, a}, {1800, b}} << QList<QByteArray>{a + b};
        QTest::newRow("38400 parts at 1.8 ms") << 38400 << QList<Arrival>{{0, a}, {1800, b}} << QList<QByteArray>{a, b};
        QTest::newRow("three frames") << 9600 << QList<Arrival>{{0, a}, {10000, b}, {20000, a}} << QList<QByteArray>{a, b, a};
        // clang-format on
    }

    void frames()
    {
        QFETCH(int, baud);
        QFETCH(QList<Arrival>, arrivals);
        QFETCH(QList<QByteArray>, expected);
        RtuFramer framer(::silentInterval(baud));
        // Time is made up from here on, so no case has to wait or depends on timer accuracy.
        const RtuFramer::Clock::time_point start{};
        QList<QByteArray> frames;
        for (const Arrival &arrival : arrivals) {
            // A chunk that comes after the silence hands back the frame before it: with three
            // frames, the first comes out when the second arrives at 10000 us.
            if (auto frame = framer.receive(arrival.bytes, start + 1us * arrival.atUs))
                frames.append(*frame);
        }
        // The last frame has no successor to push it out, so close must release it, exactly at the
        // deadline and not a microsecond sooner.
        QVERIFY(!framer.close(framer.deadline() - 1us));
        if (auto frame = framer.close(framer.deadline()))
            frames.append(*frame);
        QCOMPARE(frames, expected);
        QVERIFY(!framer.receiving());
    }
};

QTEST_GUILESS_MAIN(FramerTest)

#include "tst_sim_framer.moc"
