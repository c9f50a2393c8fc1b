#include "modbus/crc.h"
#include "modbus/framecutter.h"
#include "modbus/framelength.h"
#include "modbus/linetiming.h"

#include <QTest>

using namespace modbus;

using namespace std::chrono;
using namespace std::chrono_literals;

// Deliveries as a listener's line hands them on, each with its arrival in microseconds.
struct Arrival
{
    int atUs;
    QByteArray bytes;
};
Q_DECLARE_METATYPE(QList<Arrival>)

namespace {

QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

const QByteArray kRead = frame("010300000002");
const QByteArray kReading = frame("0103040d0508ba");
const QByteArray kException = frame("018302");
constexpr microseconds kAdapterLatency = 20ms;

QList<QByteArray> cut(const QList<Arrival> &arrivals)
{
    FrameCutter cutter(silentInterval(9600), silentInterval(9600) + kAdapterLatency);
    const auto start = FrameCutter::Clock::now();
    QList<FrameCutter::Frame> frames;
    for (const Arrival &a : arrivals)
        frames += cutter.receive(a.bytes, start + microseconds(a.atUs));
    frames += cutter.close(start + microseconds(arrivals.last().atUs) + 1s);
    QList<QByteArray> bytes;
    for (const FrameCutter::Frame &f : std::as_const(frames))
        bytes << f.bytes;
    return bytes;
}

} // namespace

// The bus monitor's cutting of the byte stream into frames, and what it makes of them.
class FrameCutterTest : public QObject
{
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<QList<Arrival>>("arrivals");
        QTest::addColumn<QList<QByteArray>>("expected");
        const QByteArray noise = QByteArray::fromHex("aabb");
        const QByteArray bad = kReading.first(8) + char(~kReading.back());
        QByteArray endless(300, char(0xFF));
        // clang-format off
        QTest::newRow("request and reply, silence between") << QList<Arrival>{{0, kRead}, {15000, kReading}} << QList<QByteArray>{kRead, kReading};
        QTest::newRow("both in one delivery") << QList<Arrival>{{0, kRead + kReading}} << QList<QByteArray>{kRead, kReading};
        QTest::newRow("a reply byte by byte") << QList<Arrival>{{0, kReading.first(1)}, {1000, kReading.sliced(1, 1)}, {2000, kReading.sliced(2, 3)}, {3000, kReading.sliced(5)}} << QList<QByteArray>{kReading};
        QTest::newRow("a reply paused by an adapter") << QList<Arrival>{{0, kReading.first(4)}, {16000, kReading.sliced(4)}} << QList<QByteArray>{kReading};
        QTest::newRow("noise before a reply") << QList<Arrival>{{0, noise + kReading}} << QList<QByteArray>{noise, kReading};
        QTest::newRow("a bad CRC ends at the silence") << QList<Arrival>{{0, bad}, {15000, kRead}} << QList<QByteArray>{bad, kRead};
        QTest::newRow("a bad CRC, then a frame in the same delivery") << QList<Arrival>{{0, bad + kRead}} << QList<QByteArray>{bad, kRead};
        QTest::newRow("a frame cut short") << QList<Arrival>{{0, kReading.first(4)}} << QList<QByteArray>{kReading.first(4)};
        QTest::newRow("an unknown function ends at the silence") << QList<Arrival>{{0, QByteArray::fromHex("014100")}, {5000, kException}} << QList<QByteArray>{QByteArray::fromHex("014100"), kException};
        QTest::newRow("more than any frame of garbage") << QList<Arrival>{{0, endless}} << QList<QByteArray>{endless.first(44), endless.sliced(44)};
        // clang-format on
    }

    void frames()
    {
        QFETCH(QList<Arrival>, arrivals);
        QFETCH(QList<QByteArray>, expected);
        const QList<QByteArray> got = cut(arrivals);
        QCOMPARE(got, expected);
    }

    // Bytes that are exactly one frame, as the traffic log tells what stray bytes are.
    void wholeFrames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        // clang-format off
        QTest::newRow("a reply") << frame("0103040d0508ba") << true;
        QTest::newRow("a request") << frame("010300000002") << true;
        QTest::newRow("an exception") << frame("018304") << true;
        QTest::newRow("a bad CRC") << QByteArray::fromHex("0183044000") << false;
        QTest::newRow("more than a frame") << frame("018304") + QByteArray::fromHex("00") << false;
        QTest::newRow("noise") << QByteArray::fromHex("fffe") << false;
        QTest::newRow("nothing") << QByteArray() << false;
        // clang-format on
    }

    void wholeFrames()
    {
        QFETCH(QByteArray, bytes);
        QTEST(wholeFrameLength(bytes) == bytes.size(), "whole");
    }
};

QTEST_GUILESS_MAIN(FrameCutterTest)

#include "tst_framecutter.moc"
