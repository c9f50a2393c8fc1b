// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "modbus/hextext.h"
#include "modbus/request.h"

#include <QTest>

using namespace modbus;

// Checks the CRC, the sealing of request frames and the hex renderings of requests and replies.
// Table rows give input bytes with the expected number or text, and the test slots pass them to
// the free functions of the modbus namespace. The CRC is compared as a number and again as the two
// bytes at the end of a sealed frame, so both its value and its byte order are held fast.
class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test fills the table from the slot ending in _data and then runs the slot of the same
    // name once for each row, so the two names have to stay paired.
    void crc_data();
    void crc();
    void crcOfNothingAndTheFrame();
    void byteRenderings_data();
    void byteRenderings();
    void requestText_data();
    void requestText();
    void replyText_data();
    void replyText();
};

void TestFrame::crc_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    // The number is the CRC itself, with its high byte first. On the wire 0x38C4 becomes C4 38.
    QTest::newRow("measurement 02 03 00 00 00 02") << QByteArray::fromHex("020300000002") << 0x38C4;
    QTest::newRow("01 03 00 00 00 01") << QByteArray::fromHex("010300000001") << 0x0A84;
    QTest::newRow("01 03 00 00 00 02") << QByteArray::fromHex("010300000002") << 0x0BC4;
    QTest::newRow("02 03 00 0A 00 01") << QByteArray::fromHex("0203000A0001") << 0x3BA4;
    QTest::newRow("query FA 03 00 00 00 01") << QByteArray::fromHex("FA0300000001") << 0x8191;
    // The digits are ASCII characters, not hex. 0x4B37 is the published check value of the Modbus
    // CRC-16 for this string.
    QTest::newRow("check value 123456789") << QByteArray("123456789") << 0x4B37;
}

void TestFrame::crc()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(crc16(bytes)), crc);
    // Sealed, the low-order byte goes first, and the frame checks.
    const QByteArray frame = sealed(bytes);
    // Builds the expected tail by hand: for 0x38C4 the mask gives C4 and the shift gives 38, in
    // that order.
    QCOMPARE(frame.right(2), QByteArray().append(char(crc & 0xFF)).append(char(crc >> 8)));
    QVERIFY(crcValid(frame));
}

void TestFrame::crcOfNothingAndTheFrame()
{
    // With no bytes to work on, the CRC stays at its start value 0xFFFF.
    QCOMPARE(int(crc16({})), 0xFFFF);
    // These two bytes equal the CRC of nothing, so a bare comparison would accept them. A CRC with
    // no content before it must not count as a frame.
    QVERIFY(!crcValid(QByteArray::fromHex("FFFF")));
    // The right ending is 84 0A. One wrong bit in the last byte is enough to fail the check.
    QVERIFY(!crcValid(QByteArray::fromHex("010300000001840B")));
    // The frame carries the CRC with its low-order byte first.
    const RequestFrame frame = sealedFrame({1, 3, 0, 0, 0, 1});
    // The CRC is 0x0A84, so the array ends in 84 0A after the six head bytes.
    QCOMPARE(frameBytes(frame).toByteArray(), QByteArray::fromHex("010300000001840A"));
}

void TestFrame::byteRenderings_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("twoDigit");
    QTest::addColumn<QString>("shortForm");
    // clang-format off
    QTest::newRow("00") << 0x00 << "00" << "00";
    // The short form keeps the zero in front of a decimal digit, so 09 stays as it is.
    QTest::newRow("09") << 0x09 << "09" << "09";
    // From 0A to 0F the short form drops the leading zero. Compare 00 and 09, which keep theirs.
    QTest::newRow("0A") << 0x0A << "0A" << "A";
    QTest::newRow("0F") << 0x0F << "0F" << "F";
    QTest::newRow("10") << 0x10 << "10" << "10";
    QTest::newRow("C4") << 0xC4 << "C4" << "C4";
    QTest::newRow("FF") << 0xFF << "FF" << "FF";
    // clang-format on
}

void TestFrame::byteRenderings()
{
    QFETCH(int, byte);
    QFETCH(QString, twoDigit);
    QFETCH(QString, shortForm);
    QCOMPARE(twoDigitHex(std::uint8_t(byte)), twoDigit);
    QCOMPARE(shortHex(std::uint8_t(byte)), shortForm);
}

void TestFrame::requestText_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("shortRendering");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("worked example") << QByteArray::fromHex("020300000002") << false << "02 03 00 00 00 02 C4 38 ";
    // No byte of this frame lies between 0A and 0F, so both renderings give the same text. The
    // request text ends with a space after the last byte.
    QTest::newRow("worked example, short") << QByteArray::fromHex("020300000002") << true << "02 03 00 00 00 02 C4 38 ";
    QTest::newRow("two-digit") << QByteArray::fromHex("010300000001") << false << "01 03 00 00 00 01 84 0A ";
    // The CRC bytes go through the same rendering as the head, so the final 0A is shown as A.
    QTest::newRow("short") << QByteArray::fromHex("010300000001") << true << "01 03 00 00 00 01 84 A ";
    // Here the dropped zero is in the middle of the frame, in the low byte of the register.
    QTest::newRow("short register 0A") << QByteArray::fromHex("0203000A0001") << true << "02 03 00 A 00 01 A4 3B ";
    // clang-format on
}

void TestFrame::requestText()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, shortRendering);
    QFETCH(QString, text);
    // sealedFrame takes a fixed array of six bytes, so each row's head must hold at least six.
    std::array<std::uint8_t, 6> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(head.at(qsizetype(i)));
    // The leading :: is needed because the slot has the same name and would hide the modbus
    // function.
    QCOMPARE(
        ::requestText(sealedFrame(bytes), shortRendering ? Rendering::Short : Rendering::TwoDigit),
        text);
}

void TestFrame::replyText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A reply's text has a space before each byte, unlike a request's, which has it after. No
    // bytes therefore give an empty text, without a lone space.
    QTest::newRow("none") << QByteArray() << "";
    QTest::newRow("0F A0") << QByteArray::fromHex("0FA0") << " 0F A0";
    QTest::newRow("frame") << QByteArray::fromHex("020300000002C438") << " 02 03 00 00 00 02 C4 38";
}

void TestFrame::replyText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Qualified with :: for the same reason as in requestText(): the slot's own name would be
    // found first.
    QCOMPARE(::replyText(bytes), text);
}

QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
