// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "modbus/tcpframe.h"

#include <QTest>

using namespace modbus;

// Checks that tcpRequest() wraps a request in a Modbus TCP header and that checkTcpReply() gives
// the right verdict, frame length, station and exception code for the bytes that came back. The
// helpers build both sides: request() a sealed serial frame, reply() a header with the unit id and
// PDU behind it. Tests call ::request because the slot of the same name hides the helper inside
// the class.
Q_DECLARE_METATYPE(ReplyVerdict)

namespace {

// The hex must be the six bytes before the CRC. The copy is not bounded by the array, so a longer
// text would write past its end.
RequestFrame request(const char *hex)
{
    const QByteArray bytes = sealed(QByteArray::fromHex(hex));
    RequestFrame r;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char *>(r.data()));
    return r;
}

// A reply of transaction 0x1234: the unit id and the PDU after their header.
QByteArray reply(const char *pdu, std::uint16_t transaction = 0x1234)
{
    // The length field counts the unit id and the PDU as given, so the header matches the bytes
    // present: the 7 bytes 0103040d0508ba get length 7 and make 13 in all.
    const QByteArray body = QByteArray::fromHex(pdu);
    QByteArray bytes;
    bytes.append(char(transaction >> 8)).append(char(transaction & 0xFF));
    bytes.append(2, '\0');
    bytes.append(char(body.size() >> 8)).append(char(body.size() & 0xFF));
    return bytes + body;
}

} // namespace

// Modbus TCP's frames, as a device server gets and returns them: the header's transaction, the
// unit id as the station and a length that must agree with the PDU it carries.
class TcpFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void request()
    {
        // The serial frame's CRC is dropped, since TCP frames have none; length 6 counts the unit
        // id and the five bytes of PDU.
        QCOMPARE(tcpRequest(::request("070300000002"), 0x1234),
                 QByteArray::fromHex("123400000006070300000002"));
    }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("anyStation");
        QTest::addColumn<ReplyVerdict>("verdict");
        QTest::addColumn<qsizetype>("frameLength");
        const QByteArray reading = reply("0103040d0508ba");
        using V = ReplyVerdict;
        // clang-format off
        QTest::newRow("a whole reading") << reading << false << V::Good << qsizetype(13);
        QTest::newRow("nothing") << QByteArray() << false << V::Short << qsizetype(0);
        QTest::newRow("the header alone") << reading.first(6) << false << V::Short << qsizetype(0);
        QTest::newRow("twelve of thirteen bytes") << reading.first(12) << false << V::Short << qsizetype(0);
        // Four bytes are enough to reject a wrong protocol, before the header is whole. Length
        // must be 2 to 254: a unit id, then a PDU of at least its function and at most 253 bytes.
        QTest::newRow("protocol 1") << QByteArray::fromHex("12340001") << false << V::BadHeader << qsizetype(0);
        QTest::newRow("length 1: no function") << QByteArray::fromHex("123400000001") << false << V::BadHeader << qsizetype(0);
        QTest::newRow("length 255") << QByteArray::fromHex("1234000000ff") << false << V::BadHeader << qsizetype(0);
        // Byte count 4 asks for a length of 7, but the headers of this row and the next say 8 and
        // 6. frameLength still follows the header: 6 + 8 = 14 and 6 + 6 = 12.
        QTest::newRow("length beyond the PDU") << reply("0103040d0508ba00") << false << V::BadHeader << qsizetype(14);
        QTest::newRow("length short of the PDU") << reply("0103040d0508") << false << V::BadHeader << qsizetype(12);
        QTest::newRow("another transaction") << reply("0103040d0508ba", 0x1233) << false << V::WrongTransaction << qsizetype(13);
        QTest::newRow("unit 2") << reply("0203040d0508ba") << false << V::WrongStation << qsizetype(13);
        QTest::newRow("unit 2 to the query") << reply("0203040d0508ba") << true << V::Good << qsizetype(13);
        QTest::newRow("the exception of a gateway without its sensor") << reply("01830b") << false << V::Exception << qsizetype(9);
        QTest::newRow("function 4") << reply("0104040d0508ba") << false << V::WrongFunction << qsizetype(13);
        QTest::newRow("one register for two") << reply("0103020d05") << false << V::WrongLength << qsizetype(11);
        // Byte 14 lies beyond the frame the header describes, so the verdict is Oversized while
        // frameLength stays 13.
        QTest::newRow("a byte after the reply") << reading + char(0) << false << V::Oversized << qsizetype(13);
        // clang-format on
    }

    void verdicts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, anyStation);
        const ReplyCheck check = checkTcpReply(::request("010300000002"), 0x1234, reply,
                                               anyStation ? StationMatch::Any : StationMatch::Same);
        QTEST(check.verdict, "verdict");
        QTEST(check.frameLength, "frameLength");
    }

    void exceptionTellsItsCode()
    {
        const ReplyCheck check = checkTcpReply(::request("010300000002"), 0x1234, reply("01830b"));
        QCOMPARE(check.exceptionCode, 0x0b);
        QCOMPARE(check.station, 1);
    }

    void writeEcho_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<ReplyVerdict>("verdict");
        QTest::newRow("the echo") << reply("01060a042328") << ReplyVerdict::Good;
        QTest::newRow("another value") << reply("01060a042329") << ReplyVerdict::NotEcho;
    }

    void writeEcho()
    {
        QFETCH(QByteArray, reply);
        QTEST(checkTcpReply(::request("01060a042328"), 0x1234, reply).verdict, "verdict");
    }
};

QTEST_GUILESS_MAIN(TcpFrameTest)

#include "tst_tcpframe.moc"
