// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "modbus/framecutter.h"
#include "modbus/framelength.h"
#include "modbus/linetiming.h"

#include <QTest>

using namespace modbus;

using namespace std::chrono;
using namespace std::chrono_literals;

// Bytes with a time in microseconds from the start: the deliveries a listener's line hands on,
// and the frames cut from them, each stamped with the delivery of its first byte.
struct Stamped
{
    // Counted from the start of the row, not from the frame or delivery before.
    int atUs;
    QByteArray bytes;
    // QTest compares the lists through this operator, so a frame with the right bytes but the
    // wrong time stamp fails too.
    bool operator==(const Stamped &) const = default;
};
// Lets a list of deliveries be a column of a QTest table.
Q_DECLARE_METATYPE(QList<Stamped>)

char *toString(const QList<Stamped> &list)
{
    // Writes a failing list as times and hex bytes. QTest finds this overload through the type
    // Stamped, so it has to stay in the same namespace as that struct.
    QByteArrayList texts;
    for (const Stamped &s : list)
        texts << QByteArray::number(s.atUs) + " us: " + s.bytes.toHex(' ');
    // QTest::toString allocates the text it returns, and QTest frees it after printing, so a
    // pointer into a local buffer would not do here.
    return QTest::toString(texts.join(", "));
}

namespace {

QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

// The three sample frames are eight, nine and five bytes long with their CRC. The rows below cut
// them at positions counted from these lengths.
const QByteArray kRead = frame("010300000002");
const QByteArray kReading = frame("0103040d0508ba");
const QByteArray kException = frame("018302");
constexpr microseconds kAdapterLatency = 20ms;
constexpr microseconds kLongestAdapterLatency = 255ms;

// Closes at each deadline up to `until`, as the monitor's timer does.
void closeUntil(FrameCutter &cutter, FrameCutter::Clock::time_point until,
                QList<FrameCutter::Frame> &frames)
{
    // A loop, since one close() may leave bytes held under a new deadline. A deadline that falls
    // exactly on `until` is still served.
    while (cutter.holding() && cutter.deadline() <= until)
        frames += cutter.close(cutter.deadline());
}

QList<Stamped> cut(const QList<Stamped> &arrivals)
{
    // The speed fixes the silence that all three limits below are built on.
    const microseconds silence = silentInterval(9600);
    // The cutter gets three growing waits: the bare silence, the silence plus 20 ms and the
    // silence plus 255 ms.
    FrameCutter cutter(silence, silence + kAdapterLatency, silence + kLongestAdapterLatency);
    // Times are computed from this one point and handed in, so no row has to wait in real time,
    // and the stamps come out exact.
    const auto start = FrameCutter::Clock::now();
    QList<FrameCutter::Frame> frames;
    for (const Stamped &a : arrivals) {
        const auto at = start + microseconds(a.atUs);
        // Serves the deadlines that passed before this delivery. Without this step, late bytes
        // would meet held ones that the timer had already let go.
        closeUntil(cutter, at, frames);
        frames += cutter.receive(a.bytes, at);
    }
    // With no more arrivals, this runs through the remaining deadlines until the cutter holds
    // nothing, so a row's last bytes are not lost.
    closeUntil(cutter, FrameCutter::Clock::time_point::max(), frames);
    QList<Stamped> stamped;
    for (const FrameCutter::Frame &f : std::as_const(frames))
        stamped.append({int(duration_cast<microseconds>(f.at - start).count()), f.bytes});
    return stamped;
}

} // namespace

// The bus monitor's cutting of the byte stream into frames, and what it makes of them.
class FrameCutterTest : public QObject
{
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<QList<Stamped>>("arrivals");
        QTest::addColumn<QList<Stamped>>("expected");
        const QByteArray noise = QByteArray::fromHex("aabb");
        // Inverting the last CRC byte changes it whatever its value, so this copy of the reading
        // is sure to fail the check. The length stays nine.
        const QByteArray bad = kReading.first(8) + char(~kReading.back());
        // Function 0x41 has no known frame length, so its end cannot be counted out.
        const QByteArray unknown = QByteArray::fromHex("014100");
        // Longer than the 256 bytes a Modbus RTU frame can have.
        QByteArray endless(300, char(0xFF));
        // clang-format off
        QTest::newRow("request and reply, silence between") << QList<Stamped>{{0, kRead}, {15000, kReading}} << QList<Stamped>{{0, kRead}, {15000, kReading}};
        // Both frames are stamped 0, because a stamp is the time of the delivery that brought the
        // first byte, not the time that byte was on the line.
        QTest::newRow("both in one delivery") << QList<Stamped>{{0, kRead + kReading}} << QList<Stamped>{{0, kRead}, {0, kReading}};
        QTest::newRow("a reply byte by byte") << QList<Stamped>{{0, kReading.first(1)}, {1000, kReading.sliced(1, 1)}, {2000, kReading.sliced(2, 3)}, {3000, kReading.sliced(5)}} << QList<Stamped>{{0, kReading}};
        // The 16 ms gap is shorter than the 20 ms adapter latency, so the four held bytes simply
        // wait for the rest.
        QTest::newRow("a reply paused by an adapter") << QList<Stamped>{{0, kReading.first(4)}, {16000, kReading.sliced(4)}} << QList<Stamped>{{0, kReading}};
        // 30 ms is longer than the middle wait but well below the longest, and the two pieces
        // still become one frame with the first piece's time.
        QTest::newRow("a reply paused 30 ms") << QList<Stamped>{{0, kReading.first(4)}, {30000, kReading.sliced(4)}} << QList<Stamped>{{0, kReading}};
        QTest::newRow("a reply paused twice") << QList<Stamped>{{0, kReading.first(3)}, {30000, kReading.sliced(3, 3)}, {60000, kReading.sliced(6)}} << QList<Stamped>{{0, kReading}};
        QTest::newRow("an exception paused 30 ms") << QList<Stamped>{{0, kException.first(2)}, {30000, kException.sliced(2)}} << QList<Stamped>{{0, kException}};
        // The held four bytes and the new eight do not fit together, while the new ones are a
        // frame by themselves. Each part keeps its own time.
        QTest::newRow("a paused piece, then a frame") << QList<Stamped>{{0, kReading.first(4)}, {30000, kRead}} << QList<Stamped>{{0, kReading.first(4)}, {30000, kRead}};
        // The frame after the stale piece is itself incomplete at first, so the decision has to
        // wait for the second delivery at 35 ms.
        QTest::newRow("a paused piece, then a frame in two deliveries") << QList<Stamped>{{0, kReading.first(2)}, {30000, kRead.first(4)}, {35000, kRead.sliced(4)}} << QList<Stamped>{{0, kReading.first(2)}, {30000, kRead}};
        // The rest fills up the expected nine bytes but the CRC fails, so the pieces are not
        // joined and come out separately.
        QTest::newRow("a paused piece, then a bad CRC") << QList<Stamped>{{0, kReading.first(4)}, {30000, bad.sliced(4)}} << QList<Stamped>{{0, kReading.first(4)}, {30000, bad.sliced(4)}};
        // 300 ms lies beyond the longest wait, so the first piece has been closed before its rest
        // arrives. The rest then comes out by itself.
        QTest::newRow("a paused piece, its rest too late") << QList<Stamped>{{0, kReading.first(4)}, {300000, kReading.sliced(4)}} << QList<Stamped>{{0, kReading.first(4)}, {300000, kReading.sliced(4)}};
        QTest::newRow("a frame cut short") << QList<Stamped>{{0, kReading.first(4)}} << QList<Stamped>{{0, kReading.first(4)}};
        // Bytes in front of a whole frame are cut off as a piece of their own, so the reply behind
        // them is still found.
        QTest::newRow("noise before a reply") << QList<Stamped>{{0, noise + kReading}} << QList<Stamped>{{0, noise}, {0, kReading}};
        QTest::newRow("a bad CRC ends at the silence") << QList<Stamped>{{0, bad}, {15000, kRead}} << QList<Stamped>{{0, bad}, {15000, kRead}};
        // With no silence to separate them, the valid frame at the end marks where the bad one
        // stops.
        QTest::newRow("a bad CRC, then a frame in the same delivery") << QList<Stamped>{{0, bad + kRead}} << QList<Stamped>{{0, bad}, {0, kRead}};
        // The pause here is only 5 ms, so bytes of unknown length are given no adapter latency to
        // wait for more.
        QTest::newRow("an unknown function ends at the silence") << QList<Stamped>{{0, unknown}, {5000, kException}} << QList<Stamped>{{0, unknown}, {5000, kException}};
        // 300 bytes are 44 more than 256. The oldest 44 go out first and the other 256 follow as a
        // second piece, so what is held cannot grow without limit.
        QTest::newRow("more than any frame of garbage") << QList<Stamped>{{0, endless}} << QList<Stamped>{{0, endless.first(44)}, {0, endless.sliced(44)}};
        // clang-format on
    }

    void frames()
    {
        QFETCH(QList<Stamped>, arrivals);
        QTEST(cut(arrivals), "expected");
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
        // Five bytes is the right length for an exception, so the CRC alone decides this row.
        QTest::newRow("a bad CRC") << QByteArray::fromHex("0183044000") << false;
        // The first five bytes are a valid frame, but the sixth makes the length found differ from
        // the size.
        QTest::newRow("more than a frame") << frame("018304") + QByteArray::fromHex("00") << false;
        QTest::newRow("noise") << QByteArray::fromHex("fffe") << false;
        // Empty input must not be answered with a length of 0, which would equal the size and
        // count as whole.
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
