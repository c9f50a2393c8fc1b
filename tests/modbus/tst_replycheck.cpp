// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "modbus/framelength.h"
#include "modbus/replycheck.h"
#include "modbus/rtubytes.h"

#include <QTest>

using namespace modbus;

// Checks the verdict on a reply held against its request, and the lengths that verdict rests on.
// Rows pair a sealed request with a reply that is right, cut, damaged or from elsewhere, and
// checkReply names the first thing wrong with it. Further slots look at the details a verdict
// carries, such as both CRCs or the exception code, and at the frame lengths worked out from the
// first bytes or from the request.
Q_DECLARE_METATYPE(ReplyVerdict)

namespace {

// Appends the CRC to hex written without one. A row that needs a wrong CRC passes the result
// through badCrc().
QByteArray frame(const char *hex)
{
    return sealed(QByteArray::fromHex(hex));
}

// Builds the fixed-size request array from hex without a CRC, which must be six bytes long so that
// the sealed frame fills it exactly.
RequestFrame request(const char *hex)
{
    const QByteArray bytes = frame(hex);
    RequestFrame r;
    // Copies without a bounds check. The cast bridges the char of QByteArray and the unsigned
    // bytes of the array.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char *>(r.data()));
    return r;
}

// Works on its own copy, so the caller's frame stays valid. The bytes must not be empty, since the
// last one is inverted.
QByteArray badCrc(QByteArray bytes)
{
    bytes.back() = char(~bytes.back());
    return bytes;
}

} // namespace

// A reply held against its request, as the master checks every reply it gets.
class ReplyCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // True accepts an answer from any station, which the address query needs because the
        // station is what it asks for.
        QTest::addColumn<bool>("anyStation");
        QTest::addColumn<ReplyVerdict>("verdict");
        const QByteArray read = frame("010300000002");
        const QByteArray reading = frame("0103040d0508ba");
        const QByteArray write = frame("01060a042328");
        using V = ReplyVerdict;
        // clang-format off
        QTest::newRow("a whole reading") << read << reading << false << V::Good;
        QTest::newRow("nothing") << read << QByteArray() << false << V::Short;
        // The byte count 4 is already there and promises nine bytes, so five are short rather than
        // wrong.
        QTest::newRow("five of nine bytes") << read << reading.first(5) << false << V::Short;
        QTest::newRow("bad CRC") << read << badCrc(reading) << false << V::CrcError;
        // Both the CRC and the station are wrong here. The CRC is reported, because a damaged
        // frame's station byte means nothing.
        QTest::newRow("bad CRC before another station") << read << badCrc(frame("0203040d0508ba")) << false << V::CrcError;
        QTest::newRow("another station") << read << frame("0203040d0508ba") << false << V::WrongStation;
        // The request went to 0xfa and station 5 answers. Matched strictly, this would be the
        // wrong station.
        QTest::newRow("the query's answer from station 5") << frame("fa0300000001") << frame("050302000a") << true << V::Good;
        QTest::newRow("function 4 for function 3") << read << frame("0104040d0508ba") << false << V::WrongFunction;
        // Two bytes are enough: function 0x41 has no known length, so waiting for more would not
        // help, and the verdict is not Short.
        QTest::newRow("a function not known, at once") << read << QByteArray::fromHex("0141") << false << V::WrongFunction;
        QTest::newRow("exception") << read << frame("018302") << false << V::Exception;
        // 0x86 is the exception to function 6, while the request used function 3, so it is not
        // taken as this request's exception.
        QTest::newRow("another function's exception") << read << frame("018602") << false << V::WrongFunction;
        // The frame is whole and its CRC holds, but it carries two data bytes where two registers
        // need four.
        QTest::newRow("one register for two") << read << frame("0103020d05") << false << V::WrongLength;
        QTest::newRow("the echo") << write << write << false << V::Good;
        // 0x2329 instead of 0x2328: the value differs by one and the CRC is right, so just the
        // comparison with the request shows it.
        QTest::newRow("an echo of another value") << write << frame("01060a042329") << false << V::NotEcho;
        // The first nine bytes are a good reply, yet a tenth byte spoils the verdict.
        QTest::newRow("a stray byte after it") << read << reading + char(0) << false << V::Oversized;
        // clang-format on
    }

    void verdicts()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(bool, anyStation);
        RequestFrame sent;
        // The row's request must be exactly a sealed frame of eight bytes, as the copy does not
        // check the size of the array.
        std::copy(request.begin(), request.end(), reinterpret_cast<char *>(sent.data()));
        const ReplyCheck check =
            checkReply(sent, reply, anyStation ? StationMatch::Any : StationMatch::Same);
        QTEST(check.verdict, "verdict");
    }

    void crcErrorTellsBothCrcs()
    {
        const QByteArray reply = badCrc(frame("0103040d0508ba"));
        const ReplyCheck check = checkReply(request("010300000002"), reply);
        QCOMPARE(check.verdict, ReplyVerdict::CrcError);
        // The received CRC is put together from the last two bytes, low one first. The casts keep
        // a byte above 0x7f from being sign-extended into the high half.
        QCOMPARE(check.receivedCrc,
                 std::uint16_t(std::uint8_t(reply[7]) | std::uint8_t(reply[8]) << 8));
        // The computed CRC covers the seven bytes before the received one.
        QCOMPARE(check.computedCrc, crc16(reply.first(7)));
        // Three bytes of header, four of data and two of CRC.
        QCOMPARE(check.frameLength, 9);
    }

    void exceptionTellsItsCode()
    {
        const ReplyCheck check = checkReply(request("010300000002"), frame("018302"));
        QCOMPARE(check.verdict, ReplyVerdict::Exception);
        QCOMPARE(check.exceptionCode, 2);
    }

    void lengths_data()
    {
        // Just the first bytes are given, since the length has to be known before the frame is
        // complete. -1 in the columns below means it cannot be told.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qsizetype>("request");
        QTest::addColumn<qsizetype>("reply");
        // clang-format off
        QTest::newRow("read, byte count 4") << QByteArray::fromHex("010304") << qsizetype(8) << qsizetype(9);
        // A read request has a fixed length, but its reply's length depends on the third byte,
        // which is missing here.
        QTest::newRow("read, no byte count yet") << QByteArray::fromHex("0103") << qsizetype(8) << qsizetype(-1);
        QTest::newRow("write") << QByteArray::fromHex("0106") << qsizetype(8) << qsizetype(8);
        // An exception is never a request, so that length is unknown. As a reply it has station,
        // function, code and two CRC bytes.
        QTest::newRow("exception") << QByteArray::fromHex("0183") << qsizetype(-1) << qsizetype(5);
        QTest::newRow("function 16, not known") << QByteArray::fromHex("0110") << qsizetype(-1) << qsizetype(-1);
        QTest::newRow("one byte") << QByteArray::fromHex("01") << qsizetype(-1) << qsizetype(-1);
        // clang-format on
    }

    void lengths()
    {
        QFETCH(QByteArray, head);
        // A missing length becomes -1, so that both cases fit one number column.
        QTEST(requestLength(head).value_or(-1), "request");
        QTEST(replyLength(head).value_or(-1), "reply");
    }

    void normalReplyLengths()
    {
        // Seven registers give 14 data bytes, plus three of header and two of CRC. A write is
        // answered by its eight-byte echo.
        QCOMPARE(normalReplyLength(request("010300020007")), 19);
        QCOMPARE(normalReplyLength(request("01060b000005")), 8);
    }
};

QTEST_GUILESS_MAIN(ReplyCheckTest)

#include "tst_replycheck.moc"
