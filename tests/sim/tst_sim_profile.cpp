// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "modbus/rtubytes.h"
#include "peerport.h"
#include "sim/environment.h"
#include "simprocess.h"

#include <QTest>

using namespace modbus;
using namespace sim;

// Several sensors on one line, a soil profile, served by the simulator as its own process over
// a pseudo-terminal.
namespace {

// Starts the simulator with several stations, sends it Modbus frames through a PeerPort and checks
// the bytes that come back. Requests are built by frame() or sealed(), and replies are taken apart
// at fixed offsets, with moisture() reading the value and moisterByTheStep() comparing
// neighbouring layers. The order of the stations given on the command line is the order of depth,
// and the cases rely on it for both single reads and the shared address query. Each case runs its
// own process and reaches it through the device path and the log.
constexpr int kTimeoutMs = 20000;
// One sensor's answer to the address query: its station, function 3, 2 bytes, moisture, CRC.
constexpr qsizetype kQueryReplyLength = 7;

// Station 250 (fa), function 3, one register from 0; the last two bytes are the CRC, so this goes
// out without sealed().
const QByteArray kQueryAddress = QByteArray::fromHex("fa03000000019181");

// Takes the frame without station and CRC: frame(2, "8603") gives 02 86 03 and then the CRC that
// sealed() adds.
QByteArray frame(std::uint8_t station, const QByteArray &hex)
{
    return sealed(char(station) + QByteArray::fromHex(hex));
}

// Function 3, two registers from 0: moisture, then temperature.
QByteArray readMeasurement(std::uint8_t station)
{
    return frame(station, "0300000002");
}

// The first data word follows station, function and byte count, hence offset 3, in replies of one
// register and of two alike. It holds hundredths of a percent: 0d ac is 3500, or 35 %.
double moisture(QByteArrayView reply)
{
    return wordAt(reply, 3) / 100.0;
}

// Each layer down is moister by the step, give or take the drift between two requests.
bool moisterByTheStep(double above, double below)
{
    // The difference is signed, so two layers in the wrong order miss by twice the step.
    return std::abs(below - above - Environment::MoistureStep) < 0.5;
}

} // namespace

class ProfileTest : public QObject
{
    Q_OBJECT

private slots:
    // The first station is the shallowest, whatever its number.
    void readingsDifferByDepth_data()
    {
        QTest::addColumn<QString>("stations");
        // One byte for each station, in the order expected from the shallowest down.
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("told");
        // clang-format off
        QTest::newRow("a range") << "1-3" << QByteArray("\x01\x02\x03") << "stations 1, 2, 3 from the shallowest down, 9600 baud";
        // Depth follows the place in the list: 7 is on top and 5 at the bottom, so sorting the
        // stations by number would fail here.
        QTest::newRow("a list, highest first") << "7,2,5" << QByteArray("\x07\x02\x05") << "stations 7, 2, 5 from the shallowest down, 9600 baud";
        QTest::newRow("a range and a station") << "1-2,9" << QByteArray("\x01\x02\x09") << "stations 1, 2, 9 from the shallowest down, 9600 baud";
        // clang-format on
    }

    void readingsDifferByDepth()
    {
        QFETCH(QString, stations);
        QFETCH(QByteArray, order);
        QFETCH(QString, told);
        SimProcess sim;
        QVERIFY(sim.start({"--station", stations, "--seed", "4"}));
        // The line is looked for once, without waiting, so it has to be in the log when start()
        // returns. The newline in the comparison rules out further text after the baud rate.
        QVERIFY2(sim.log().startsWith("hv7140k-sim: " + told + '\n'), qPrintable(sim.log()));
        PeerPort peer(sim.devicePath());
        QList<QByteArray> replies;
        for (const char station : std::as_const(order)) {
            peer.send(readMeasurement(std::uint8_t(station)));
            // Station, function, byte count, two words and the CRC make 1 + 1 + 1 + 4 + 2 = 9
            // bytes. Each round expects 9 in total, not 9 more, so a reply must not pile up on the
            // one before.
            QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 9, kTimeoutMs);
            QVERIFY(crcValid(peer.reply()));
            QCOMPARE(peer.reply()[0], station);
            replies << peer.reply();
        }
        // Starts at 1 because each reply is compared with the one above it; three stations give
        // two pairs.
        for (int i = 1; i < replies.size(); ++i)
            QVERIFY2(moisterByTheStep(moisture(replies[i - 1]), moisture(replies[i])),
                     qPrintable(QStringLiteral("%1 % above %2 %")
                                    .arg(moisture(replies[i - 1]))
                                    .arg(moisture(replies[i]))));
    }

    void parametersAreEachSensorsOwn()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--station", "1-3"}));
        PeerPort peer(sim.devicePath());
        // 0x3039 is 12345, written to register 0x0A00.
        const QByteArray write = frame(2, "060a003039"); // moisture scale 12345
        peer.send(write);
        // A write that is taken comes back byte for byte, so the request itself is the expected
        // reply.
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), write, kTimeoutMs);
        // Stations 1 and 3 must still hold the default, 0x2710 or 10000. The first pair is spelled
        // out to give the list its type; the others follow it.
        for (const auto &[station, scale] : {std::pair{1, "2710"}, {2, "3039"}, {3, "2710"}}) {
            // The scale is written at 0x0A00 but read back at register 2.
            peer.send(frame(std::uint8_t(station), "0300020001"));
            QTRY_COMPARE_WITH_TIMEOUT(
                peer.reply(), frame(std::uint8_t(station), QByteArray("0302") + scale), kTimeoutMs);
        }
    }

    // Station 2 of 1, 2, 3 is given a new address; the address query then tells who is where.
    void addressChange_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("stationsAfter");
        // clang-format off
        QTest::newRow("a free address moves only that sensor") << 9 << frame(2, "060b000009") << QByteArray("\x01\x09\x03");
        // A refusal carries the function with its top bit set, 06 becoming 86, and then the
        // exception code, here 3.
        QTest::newRow("the address of the sensor below is refused") << 3 << frame(2, "8603") << QByteArray("\x01\x02\x03");
        QTest::newRow("the address of the sensor above is refused") << 1 << frame(2, "8603") << QByteArray("\x01\x02\x03");
        // The station's own address does not count as a clash: the write is echoed and nothing
        // moves.
        QTest::newRow("its own address is taken") << 2 << frame(2, "060b000002") << QByteArray("\x01\x02\x03");
        // clang-format on
    }

    void addressChange()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, stationsAfter);
        SimProcess sim;
        QVERIFY(sim.start({"--station", "1-3"}));
        PeerPort peer(sim.devicePath());
        // The CRC covers the new address too, so the frame is sealed only after the word is
        // appended: for 9 it reads 02 06 0b 00 00 09 before the CRC.
        QByteArray write = QByteArray::fromHex("02060b00");
        appendWord(write, std::uint16_t(address));
        peer.send(sealed(write));
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply(), reply, kTimeoutMs);

        // Sent only after the write was answered, so the query meets the stations as the change
        // left them.
        peer.send(kQueryAddress);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), 3 * kQueryReplyLength, kTimeoutMs);
        QByteArray stations;
        // Negative means that no layer has been seen yet; the first answer has nothing above it to
        // compare with.
        double above = -1;
        // Three answers arrive as one run of 21 bytes, cut at 0, 7 and 14.
        for (qsizetype at = 0; at < peer.reply().size(); at += kQueryReplyLength) {
            const QByteArray answer = peer.reply().sliced(at, kQueryReplyLength);
            QVERIFY(crcValid(answer));
            stations += answer[0];
            // A sensor keeps its depth under any address.
            QVERIFY(above < 0 || moisterByTheStep(above, moisture(answer)));
            above = moisture(answer);
        }
        // Compared as hex, so that a failure shows readable station numbers.
        QCOMPARE(stations.toHex(' '), stationsAfter.toHex(' '));
    }

    // Every sensor answers the query, one reply after another from the top down; faults shape
    // the replies one by one, counted over the whole line.
    void queryGetsEveryAnswer_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QByteArray>("stations");
        // One entry for each reply that arrives, so a silent sensor has none.
        QTest::addColumn<QList<bool>>("crcGood");
        // clang-format off
        QTest::newRow("no fault") << QStringList{} << QByteArray("\x01\x02\x03\x07") << QList<bool>{true, true, true, true};
        // The second and fourth replies are spoiled, those of stations 2 and 7. A count kept for
        // each sensor would spoil none, as each sends only one reply.
        QTest::newRow("every second CRC bad") << QStringList{"--fault", "bad-crc/2"} << QByteArray("\x01\x02\x03\x07") << QList<bool>{true, false, true, false};
        // Stations 2 and 7 drop out, and the replies left are whole.
        QTest::newRow("every second silent") << QStringList{"--fault", "silent/2"} << QByteArray("\x01\x03") << QList<bool>{true, true};
        // clang-format on
    }

    void queryGetsEveryAnswer()
    {
        QFETCH(QStringList, faults);
        QFETCH(QByteArray, stations);
        QFETCH(QList<bool>, crcGood);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--station", "1-3,7"} + faults));
        PeerPort peer(sim.devicePath());
        peer.send(kQueryAddress);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reply().size(), stations.size() * kQueryReplyLength,
                                  kTimeoutMs);
        for (qsizetype i = 0; i < stations.size(); ++i) {
            const QByteArray answer = peer.reply().sliced(i * kQueryReplyLength, kQueryReplyLength);
            // The moisture itself is left out, since it differs from layer to layer; only station,
            // function and byte count are fixed.
            QCOMPARE(answer.first(3), stations[i] + QByteArray::fromHex("0302"));
            QCOMPARE(crcValid(answer), crcGood[i]);
        }
        // The log may trail the bytes on the line, so it is polled. It counts the sensors asked,
        // not the replies sent: with silent/2 it still has to say 4 while two replies arrive.
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains("-- 4 sensors answer, back to back\n"),
                                 kTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(ProfileTest)

#include "tst_sim_profile.moc"
