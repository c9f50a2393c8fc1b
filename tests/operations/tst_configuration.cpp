// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/request.h"
#include "stationfixture.h"

using namespace app;
using namespace modbus;
using namespace operations;

namespace {

// Runs the configuration actions on a StationFixture and checks what they send, show and refuse. A
// test fills the fields, calls run() as a button would, and then looks at the bytes received on
// the pseudo-terminal, the messages, the light or the fields. Bytes sent are awaited with
// QTRY_COMPARE because they take time to arrive, while messages are compared at once. Replies come
// in through the pseudo-terminal or straight into lineTalk(). Unlike sealed(), frame() adds no
// CRC: its text has to include one where the comparison needs it.
QByteArray frame(const char *hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray sealed(const RequestHead &head)
{
    return frameBytes(sealedFrame(head)).toByteArray();
}

const QString kBadValue = QStringLiteral("你输入的值有误!");
// Has no exclamation mark at its end; addressChecks_data() adds one for the message about a new
// address above 35.
const QString kRange = QStringLiteral("请指定正确的设备地址，正确值范围为1-35");

} // namespace

// Parameter read and write, address change and query, and the two-point calibration, as the
// window's buttons run them on the station, on a pseudo-terminal.
class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void requestFrames_data();
    void requestFrames();
    void writeConversions_data();
    void writeConversions();
    void writeNeedsAStationByte();
    void addressChecks_data();
    void addressChecks();
    void decoders_data();
    void decoders();
    void lateReplyGoesToTheNewerTarget();
    void calibration_data();
    void calibration();
};

void TestConfiguration::requestFrames_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Button>("button");
    QTest::addColumn<QByteArray>("request");
    // An empty text leaves the shown request unchecked; otherwise it is only the start of the
    // field's text. Parameter i is read from register i + 2 when the start field is 0, so
    // parameter 6 is at 8.
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("read parameter 0") << "2" << "0" << Button{Action::ReadParameter, 0} << frame("02030002000125F9") << "02 03 00 02 00 01 25 F9 ";
    QTest::newRow("read parameter 6") << "2" << "0" << Button{Action::ReadParameter, 6} << frame("02030008000105FB") << "02 03 00 08 00 01 05 FB ";
    QTest::newRow("read parameter 5, short text") << "2" << "0" << Button{Action::ReadParameter, 5} << sealed({2, 3, 0, 7, 0, 1}) << "02 03 00 07 00 01 ";
    QTest::newRow("write parameter 0") << "2" << "0" << Button{Action::WriteParameter, 0} << frame("02060A002710901D") << "02 06 0A 00 27 10 90 1D ";
    // The address fields decide here, not the station field: it says 2, but the frame goes to
    // station 1.
    QTest::newRow("change address 1 to 1") << "2" << "0" << Button{Action::ChangeAddress} << frame("01060B0000014A2E") << "01 06 0B 00 00 01 4A 2E ";
    QTest::newRow("query address") << "9" << "0" << Button{Action::QueryAddress} << frame("FA03000000019181") << "FA 03 00 00 00 01 91 81 ";
    // Both resistance reads send the same frame, so their replies can only be told apart by which
    // action ran last, as lateReplyGoesToTheNewerTarget() shows.
    QTest::newRow("low-point resistance") << "1" << "0" << Button{Action::ReadLowPoint} << frame("01030008000105C8") << "01 03 00 08 00 01 05 C8 ";
    QTest::newRow("high-point resistance") << "1" << "0" << Button{Action::ReadHighPoint} << frame("01030008000105C8") << "01 03 00 08 00 01 05 C8 ";
    QTest::newRow("start 250 reads register 0") << "2" << "250" << Button{Action::ReadParameter, 6} << sealed({2, 3, 0, 0, 0, 1}) << "";
    // clang-format on
}

void TestConfiguration::requestFrames()
{
    QFETCH(QString, station);
    QFETCH(QString, start);
    QFETCH(Button, button);
    QFETCH(QByteArray, request);
    QFETCH(QString, text);
    StationFixture f;
    f.setText(Field::Station, station);
    f.setText(Field::StartRegister, start);
    f.run(button.action, button.index);
    QVERIFY(f.messages.shown.isEmpty());
    QTRY_COMPARE(f.pty.received(), request);
    if (!text.isEmpty())
        QVERIFY2(f.text(Field::Request).startsWith(text), qPrintable(f.text(Field::Request)));
}

void TestConfiguration::writeConversions_data()
{
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lastRead"); // parameter read before the write, -1 for none
    QTest::addColumn<int>("sent");     // register value on the wire, -1 for refused
    // Parameter 0 is sent as 10000 times the typed value: 6.5535 gives 65535, the largest that
    // fits, and -1 gives -10000, sent as 65536 - 10000 = 55536.
    QTest::newRow("p0 6.5535") << 0 << "6.5535" << -1 << 65535;
    QTest::newRow("p0 6.5536") << 0 << "6.5536" << -1 << -1;
    QTest::newRow("p0 70000") << 0 << "70000" << -1 << -1;
    QTest::newRow("p0 -1") << 0 << "-1" << -1 << 55536;
    QTest::newRow("p0 -7") << 0 << "-7" << -1 << -1;
    QTest::newRow("p2 -1") << 2 << "-1" << -1 << 65535;
    // Negative values wrap to 16 bits, so -65535 is sent as 65536 - 65535 = 1.
    QTest::newRow("p2 -65535") << 2 << "-65535" << -1 << 1;
    QTest::newRow("p2 -0.3") << 2 << "-0.3" << -1 << -1;
    QTest::newRow("p2 65535") << 2 << "65535" << -1 << 65535;
    // Refused although it would round to 65535: the range is tested on the value before rounding.
    QTest::newRow("p2 65535.4") << 2 << "65535.4" << -1 << -1;
    QTest::newRow("p2 2.5 to even") << 2 << "2.5" << -1 << 2;
    QTest::newRow("p2 3.5 to even") << 2 << "3.5" << -1 << 4;
    QTest::newRow("p1 empty") << 1 << "" << -1 << -1;
    // Too large for a double, like the thousand digits below, so it is refused with the same
    // message as an empty field.
    QTest::newRow("p1 1e309") << 1 << "1e309" << -1 << -1;
    QTest::newRow("p1 -0") << 1 << "-0" << -1 << 0;
    QTest::newRow("p4 a thousand digits") << 4 << QString(1000, QLatin1Char('9')) << -1 << -1;
    // The moisture minimum codes 1, 2, 4 and 8 as 12..15, by the value being written. (Reading the
    // field of the last parameter read instead wrote 12 for 500 right after start-up.)
    QTest::newRow("p3 500 after start-up") << 3 << "500" << -1 << 500;
    QTest::newRow("p3 8 after reading it") << 3 << "8" << 3 << 15;
    // 3 is no code, so it is sent as typed. The 7 in the last row stands for the low-point
    // resistance read, not for a parameter.
    QTest::newRow("p3 3 after reading it") << 3 << "3" << 3 << 3;
    QTest::newRow("p3 1 after reading p5") << 3 << "1" << 5 << 12;
    QTest::newRow("p3 4 after start-up") << 3 << "4" << -1 << 14;
    QTest::newRow("p3 2 after a resistance read") << 3 << "2" << 7 << 13;
}

void TestConfiguration::writeConversions()
{
    QFETCH(int, parameter);
    QFETCH(QString, typed);
    QFETCH(int, lastRead);
    QFETCH(int, sent);
    StationFixture f;
    f.setText(Field::Station, QStringLiteral("2"));
    if (lastRead >= 0) {
        if (lastRead == 7)
            f.run(Action::ReadLowPoint);
        else
            f.run(Action::ReadParameter, lastRead);
        QTRY_COMPARE(f.pty.received().size(), 8);
        // Forgets the read request, so that the comparison below sees the write alone.
        f.pty.clearReceived();
    }
    f.setText(parameterField(parameter), typed);
    f.run(Action::WriteParameter, parameter);
    if (sent < 0) {
        QCOMPARE(f.messages.shown, QList<Message>{Message(kBadValue)});
        QCOMPARE(f.pty.received(), QByteArray());
        return;
    }
    QVERIFY(f.messages.shown.isEmpty());
    // The register is 0x0A00 + 2 * parameter, then come the value's high and low byte: 500 for
    // parameter 3 is 02 06 0A 06 01 F4 before the CRC.
    QTRY_COMPARE(f.pty.received(), sealed({2, 6, 0x0A, std::uint8_t(2 * parameter),
                                           std::uint8_t(sent >> 8), std::uint8_t(sent & 0xFF)}));
    QCOMPARE(f.line().armedLength(), 6);
    QCOMPARE(f.text(parameterField(parameter)), typed); // the write never changes the field
    QCOMPARE(f.light(), Light::Green);
}

void TestConfiguration::writeNeedsAStationByte()
{
    StationFixture f;
    f.setText(Field::Station, QStringLiteral("300"));
    f.run(Action::WriteParameter, 1);
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("你输入的设备地址格式有误!")});
    // 300 does not fit a station byte, and the refusal comes before any request is shown.
    QCOMPARE(f.text(Field::Request), QString());

    // With the port closed the write is prepared and shown, and the light turns red.
    f.messages.shown.clear();
    f.setText(Field::Station, QStringLiteral("2"));
    f.line().close();
    f.run(Action::WriteParameter, 1);
    QVERIFY(f.messages.shown.isEmpty());
    // The request text is filled although nothing can be sent. Parameter 1's register is 0A02, and
    // its value 0 comes from the field the test left untouched.
    QCOMPARE(f.text(Field::Request), QStringLiteral("02 06 0A 02 00 00 2B E1 "));
    QCOMPARE(f.light(), Light::Red);
    QVERIFY(f.lineTalk().isPortReady());
}

void TestConfiguration::addressChecks_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("oldByte");
    QTest::addColumn<int>("newByte");
    const QString excl = kRange + QLatin1Char('!');
    // clang-format off
    QTest::newRow("1 to 5") << "1" << "5" << "" << 1 << 5;
    QTest::newRow("new 35") << "1" << "35" << "" << 1 << 35;
    // Fractions are cut off, not rounded: 35.9 passes as 35, and 0.9 below is refused as 0.
    QTest::newRow("new 35.9 is 35") << "1" << "35.9" << "" << 1 << 35;
    QTest::newRow("old 1.5 is 1") << "1.5" << "5" << "" << 1 << 5;
    // The old address may be any byte from 1 to 255, while the new one stops at 35.
    QTest::newRow("old 100") << "100" << "5" << "" << 100 << 5;
    QTest::newRow("old 255") << "255" << "5" << "" << 255 << 5;
    QTest::newRow("new 36") << "1" << "36" << excl << 0 << 0;
    QTest::newRow("new 0") << "1" << "0" << kRange << 0 << 0;
    QTest::newRow("new 0.9 is 0") << "1" << "0.9" << kRange << 0 << 0;
    QTest::newRow("old 256") << "256" << "5" << kRange << 0 << 0;
    QTest::newRow("old -1") << "-1" << "5" << kRange << 0 << 0;
    QTest::newRow("new -1") << "1" << "-1" << kRange << 0 << 0;
    // This row and the next two fix the order of the tests: an address of 0 comes first, then a
    // new address above 35, then the remaining range checks. An old address of 300 therefore still
    // gets the message for the new one.
    QTest::newRow("old -1 new 50: new tested first") << "-1" << "50" << excl << 0 << 0;
    QTest::newRow("old 0 new 50: zero tested first") << "0" << "50" << kRange << 0 << 0;
    QTest::newRow("old 300 new 50") << "300" << "50" << excl << 0 << 0;
    QTest::newRow("both empty") << "" << "" << "你输入的原设备地址格式有误!" << 0 << 0;
    QTest::newRow("new not a number") << "1" << "五" << "你输入的目标设备地址格式有误!" << 0 << 0;
    // clang-format on
}

void TestConfiguration::addressChecks()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, message);
    QFETCH(int, oldByte);
    QFETCH(int, newByte);
    StationFixture f;
    f.setText(Field::CurrentAddress, oldText);
    f.setText(Field::NewAddress, newText);
    f.run(Action::ChangeAddress);
    if (!message.isEmpty()) {
        QCOMPARE(f.messages.shown, QList<Message>{Message(message)});
        QCOMPARE(f.text(Field::Request), QString());
        QCOMPARE(f.text(Field::CurrentAddress), oldText);
        return;
    }
    QVERIFY(f.messages.shown.isEmpty());
    QTRY_COMPARE(f.pty.received(),
                 sealed({std::uint8_t(oldByte), 6, 0x0B, 0, 0, std::uint8_t(newByte)}));
    QCOMPARE(f.line().armedLength(), 6);
}

void TestConfiguration::decoders_data()
{
    QTest::addColumn<Button>("request"); // whose reply it is
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    const auto read = [](int i) { return Button{Action::ReadParameter, i}; };
    const Button low{Action::ReadLowPoint}, high{Action::ReadHighPoint};
    const Button change{Action::ChangeAddress}, query{Action::QueryAddress};
    // clang-format off
    QTest::newRow("p0 65535") << read(0) << frame("010302FFFF") << Field::Parameter0 << "6.5535";
    QTest::newRow("p0 10000") << read(0) << frame("0103022710") << Field::Parameter0 << "1.0000";
    QTest::newRow("p0 500") << read(0) << frame("01030201F4") << Field::Parameter0 << "0.0500";
    QTest::newRow("p3 65535 without sign") << read(3) << frame("010302FFFF") << Field::Parameter3 << "65535";
    // The missing low byte counts as 0, so 01 alone is read as 0x0100 = 256.
    QTest::newRow("p6 short reply, byte 4 missing") << read(6) << frame("01030201") << Field::Parameter6 << "256";
    QTest::newRow("RA 10000") << low << frame("0103022710A278") << Field::LowReading << "100.00";
    QTest::newRow("RB 13880") << high << frame("0103023638AE36") << Field::HighReading << "138.80";
    // Resistances are hundredths, padded to two digits before the point: 5 is 00.05.
    QTest::newRow("RB 5") << high << frame("0103020005") << Field::HighReading << "00.05";
    QTest::newRow("RA 65535") << low << frame("010302FFFF") << Field::LowReading << "655.35";
    // The sensor echoes the address write; the new address is the echoed value's low byte. (The
    // byte at position 3 is always 0 there and turned the station field into the broadcast
    // address.)
    QTest::newRow("change echo") << change << frame("01060B0000054BED") << Field::Station << "5";
    // Without the sixth byte there is no new address, and the field keeps its initial 1.
    QTest::newRow("change reply too short") << change << frame("01060B0000") << Field::Station << "1";
    // The address comes from the station byte 05, not from the value 1 in the reply.
    QTest::newRow("query reply from 05") << query << frame("0503020001") << Field::Station << "5";
    // Five bytes would be long enough for a reading, so it is the high bit of function 83 that
    // stops the decoding.
    QTest::newRow("exception is not decoded") << query << frame("0583010000") << Field::Station << "1";
    // clang-format on
}

void TestConfiguration::decoders()
{
    QFETCH(Button, request);
    QFETCH(QByteArray, reply);
    QFETCH(Field, field);
    QFETCH(QString, text);
    StationFixture f;
    f.run(request.action, request.index);
    QTRY_COMPARE(f.pty.received().size(), 8);
    // Handed over directly, past the pseudo-terminal, so that replies without a CRC or cut short
    // reach the decoder exactly as written. Both address actions have to leave the station and
    // current address fields alike.
    f.lineTalk().receive(reply);
    QCOMPARE(f.text(field), text);
    if (request.action == Action::ChangeAddress || request.action == Action::QueryAddress)
        QCOMPARE(f.text(Field::CurrentAddress), text);
}

void TestConfiguration::lateReplyGoesToTheNewerTarget()
{
    StationFixture f;
    f.run(Action::ReadLowPoint);
    // The second request replaces the target before the first has been answered. The reply carries
    // nothing that names its request, so its 0x2710 lands in parameter 2 as 10000, not in the low
    // reading as 100.00.
    f.run(Action::ReadParameter, 2);
    QTRY_COMPARE(f.pty.received().size(), 16);
    f.pty.write(frame("0103022710A278")); // the low-point reply, late
    QTRY_COMPARE(f.text(parameterField(2)), QStringLiteral("10000"));
    QCOMPARE(f.text(Field::LowReading), QStringLiteral("0"));

    f.run(Action::ReadLowPoint);
    f.run(Action::ReadHighPoint);
    f.pty.write(frame("0103022710A278"));
    QTRY_COMPARE(f.text(Field::HighReading), QStringLiteral("100.00"));
    QCOMPARE(f.text(Field::LowReading), QStringLiteral("0"));
}

void TestConfiguration::calibration_data()
{
    QTest::addColumn<QStringList>("fields"); // RL, RH, RA, RB
    QTest::addColumn<QString>("slope");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *name, const QStringList &fields, const char *slope,
                        const char *offset, const char *message) {
        QTest::newRow(name) << fields << QString::fromLatin1(slope) << QString::fromLatin1(offset)
                            << QString::fromUtf8(message);
    };
    // clang-format off
    row("100.2 / 138.8", {"100", "138.5", "100.2", "138.8"}, "9974", "5005", "");
    // Slope is 10000 * (RH - RL) / (RB - RA) and offset 5000 + 100 * (RL - RA * ratio), both
    // rounded down. Here 38.5 / 39.1 = 0.98466 gives 9846, and 100 - 99.8 * 0.98466 = 1.7315 gives
    // 5000 + 173.15, so 5173.
    row("99.8 / 138.9", {"100", "138.5", "99.8", "138.9"}, "9846", "5173", "");
    row("exact", {"100", "138.5", "100", "138.5"}, "10000", "5000", "");
    row("offset -1 ohm", {"100", "138.5", "101", "139.5"}, "10000", "4900", "");
    // An offset of 0.47 ohm is held as the 32-bit float 0.4699999...; multiplied by 100 in 32 bits
    // it gives 47, while widened to 64 bits first it would give 46.99999... and so 5046.
    row("offset 0.47 ohm, a 32-bit product", {"100", "138.5", "99.53", "138.03"}, "10000", "5047", "");
    // Rounding down shows with a negative slope: -38.5 / 38.6 * 10000 = -9974.09 becomes -9975,
    // not -9974.
    row("negative slope", {"138.5", "100", "100.2", "138.8"}, "-9975", "28844", "");
    row("read values as shown", {"100", "138.5", "100.20", "138.80"}, "9974", "5005", "");
    row("initial fields", {"100", "138.5", "0", "0"}, "1", "1", "除数不能为零");
    // RB - RA is -38.6 here, yet the message is the one for a zero divisor: RB must be greater
    // than RA.
    row("RB below RA", {"100", "138.5", "138.8", "100.2"}, "1", "1", "除数不能为零");
    row("RH not a number", {"100", "", "100.2", "138.8"}, "1", "1", "你输入的值有误!");
    // 1e300 / 1e-300 overflows a double, and the result is refused instead of being written to the
    // fields.
    row("ratio too large", {"0", "1e300", "0", "1e-300"}, "1", "1", "你输入的值有误!");
    row("offset beyond a float", {"0", "1e300", "0", "1e10"}, "1", "1", "你输入的值有误!");
    // clang-format on
}

void TestConfiguration::calibration()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, slope);
    QFETCH(QString, offset);
    QFETCH(QString, message);
    StationFixture f;
    // The order must match RL, RH, RA, RB in the fields column, because the loop pairs them by
    // index.
    const Field inputs[] = {Field::LowTrue, Field::HighTrue, Field::LowReading, Field::HighReading};
    for (int i = 0; i < 4; ++i)
        f.setText(inputs[i], fields[i]);
    f.run(Action::Calibrate);
    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.text(parameterField(4)), slope);
    QCOMPARE(f.text(parameterField(5)), offset);
    QCOMPARE(f.pty.received(), QByteArray()); // nothing is sent
}

QTEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
