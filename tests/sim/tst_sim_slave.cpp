// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "sim/modbusslave.h"

#include <QTest>

using namespace modbus;
using namespace sim;

namespace {

// Hands whole request frames to a ModbusSlave wrapped around a Sensor and compares the reply, CRC
// included, with the expected bytes. Here frame() seals the hex text, so rows show only the bytes
// before the CRC; rows about damaged frames use raw bytes instead. Requests that must go
// unanswered expect an empty reply, and the slave then has to give a reason for its silence.
QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

// 35 % and 20 °C appear in the replies as 0dac (3500) and 07d0 (2000).
constexpr Conditions kSoil{35, 20};

} // namespace

class SlaveTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply"); // empty: none

        // clang-format off
        QTest::newRow("moisture and temperature") << frame("010300000002") << frame("0103040dac07d0");
        QTest::newRow("parameter 0") << frame("010300020001") << frame("0103022710");
        // 0x12 is 18 data bytes for nine registers. The last, 2a12, is 10770: 107.70 ohm at 20 °C.
        QTest::newRow("all nine registers") << frame("010300000009") << frame("0103120dac07d02710000027100000271013882a12");
        QTest::newRow("station 250 gets the sensor's own address") << frame("fa0300000001") << frame("0103020dac");
        QTest::newRow("a write is echoed") << frame("01060a001234") << frame("01060a001234");

        QTest::newRow("function 4") << frame("010400000001") << frame("018401");
        QTest::newRow("function 16") << frame("01100a000001020001") << frame("019001");
        QTest::newRow("read reaching past register 8") << frame("010300080002") << frame("018302");
        QTest::newRow("read starting past register 8") << frame("010300090001") << frame("018302");
        // 125 is an allowed count, so it fails only on the registers that do not exist, code 2.
        // 126 fails on the count itself, code 3, although it reaches past register 8 too: the
        // count is judged first.
        QTest::newRow("125 registers") << frame("01030000007d") << frame("018302");
        QTest::newRow("count 0") << frame("010300000000") << frame("018303");
        QTest::newRow("count 126") << frame("01030000007e") << frame("018303");
        QTest::newRow("read with a stray byte") << frame("01030000000100") << frame("018303");
        QTest::newRow("write to a measurement") << frame("010600000001") << frame("018602");
        QTest::newRow("station 0") << frame("01060b000000") << frame("018603");
        QTest::newRow("refusal to 250 from the own address") << frame("fa0300090001") << frame("018302");

        QTest::newRow("bad CRC") << QByteArray::fromHex("010300000002c40c") << QByteArray();
        QTest::newRow("another station") << frame("020300000002") << QByteArray();
        // Station 250 answers reads, but a write sent to it gets no reply, not even a refusal.
        QTest::newRow("write to 250") << frame("fa060a001234") << QByteArray();
        QTest::newRow("too short") << QByteArray::fromHex("0103") << QByteArray();
        // clang-format on
    }

    void answers()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        // Without a measurement error, the temperature and resistance in the replies are exact.
        Sensor sensor(1, {1.0, 0.0});
        ModbusSlave slave(sensor);
        const Answer answer = slave.answer(request, kSoil);
        QCOMPARE(answer.reply.value_or(QByteArray()).toHex(' '), reply.toHex(' '));
        // A missing reply and an empty one look alike in the comparison above; this tells them
        // apart and ties each missing reply to a reason.
        QCOMPARE(answer.silence.isEmpty(), answer.reply.has_value());
    }

    void addressChangeAppliesAfterTheEcho()
    {
        Sensor sensor(1, {});
        ModbusSlave slave(sensor);
        // The echo still comes from station 1. After it, 1 is silent, 5 answers, and a read at 250
        // is answered as 5.
        QCOMPARE(slave.answer(frame("01060b000005"), kSoil).reply, frame("01060b000005"));
        QVERIFY(!slave.answer(frame("010300000002"), kSoil).reply);
        QCOMPARE(slave.answer(frame("050300020001"), kSoil).reply, frame("0503022710"));
        QCOMPARE(slave.answer(frame("fa0300020001"), kSoil).reply, frame("0503022710"));
    }
};

QTEST_GUILESS_MAIN(SlaveTest)

#include "tst_sim_slave.moc"
