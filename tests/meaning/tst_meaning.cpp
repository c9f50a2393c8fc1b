// SPDX-License-Identifier: GPL-3.0-or-later
#include "meaning/exceptions.h"
#include "meaning/frame.h"
#include "modbus/crc.h"
#include "modbus/request.h"

#include <QTest>

using namespace meaning;

// Checks how frames are read into meanings: requestOf() classifies a request, replyTo() reads a
// reply in the light of its request, and hear() tells requests from replies when frames are merely
// overheard. Frames are written as hex and sealed with a CRC, except the replies left raw because
// they are cut short. Each data function feeds the test of the same name; only heardFrames()
// carries state from one frame to the next.
Q_DECLARE_METATYPE(Request::Kind)
Q_DECLARE_METATYPE(Reply::Kind)

namespace {

QByteArray frame(const char *hex)
{
    return modbus::sealed(QByteArray::fromHex(hex));
}

// The hex must be the six bytes of a request before its CRC: the optional is dereferenced
// unchecked, so a text that gives no request frame is undefined behaviour.
modbus::RequestFrame request(const char *hex)
{
    return *modbus::requestFrameOf(frame(hex));
}

QList<int> addressesOf(const Reply &reply)
{
    QList<int> addresses;
    for (const RegisterValue &value : reply.values)
        addresses << value.reg.address;
    return addresses;
}

} // namespace

// What a frame means for this sensor, in no language: the one model both renderings use.
class TestMeaning : public QObject
{
    Q_OBJECT

private slots:
    void requests_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<Request::Kind>("kind");
        // The parameter is -1 where none is addressed. Parameters sit at every second register
        // from 0x0a00, so 0x0a04 is (0x0a04 - 0x0a00) / 2 = 2, and the odd 0x0a05 is still a write
        // but to no parameter.
        QTest::addColumn<int>("parameter");
        // clang-format off
        QTest::newRow("measurement") << QByteArray::fromHex("010300000002") << Request::Kind::Read << -1;
        QTest::newRow("address query") << QByteArray::fromHex("fa0300000001") << Request::Kind::AddressQuery << -1;
        QTest::newRow("parameter 2 written") << QByteArray::fromHex("01060a042328") << Request::Kind::Write << 2;
        QTest::newRow("a register between the parameters") << QByteArray::fromHex("01060a050001") << Request::Kind::Write << -1;
        QTest::newRow("address changed") << QByteArray::fromHex("01060b000005") << Request::Kind::AddressChange << -1;
        QTest::newRow("a function the sensor does not speak") << QByteArray::fromHex("010400000002") << Request::Kind::Other << -1;
        // clang-format on
    }

    void requests()
    {
        QFETCH(QByteArray, head);
        const Request r = requestOf(*modbus::requestFrameOf(modbus::sealed(head)));
        QTEST(r.kind, "kind");
        QTEST(r.parameter, "parameter");
        // The cast is needed because char may be signed: the query's first byte fa would then be
        // -6 instead of 250.
        QCOMPARE(r.station, std::uint8_t(head[0]));
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Reply::Kind>("kind");
        QTest::addColumn<QList<int>>("registers"); // of the values told
        // clang-format off
        QTest::newRow("moisture and temperature") << frame("010300000002") << frame("0103040d0508ba") << Reply::Kind::Values << QList<int>{0, 1};
        // Only the registers whose two bytes are there.
        QTest::newRow("cut short") << frame("010300000002") << QByteArray::fromHex("0103040d0508") << Reply::Kind::Values << QList<int>{0};
        // Register numbers come from the request, as a reply carries only values: start 7 makes 13
        // 88 register 7 and 27 10 register 8.
        QTest::newRow("parameters and the resistance") << frame("010300070002") << frame("01030413882710") << Reply::Kind::Values << QList<int>{7, 8};
        QTest::newRow("the address query") << frame("fa0300000001") << frame("050302000a") << Reply::Kind::Address << QList<int>{};
        QTest::newRow("an echo") << frame("01060a042328") << frame("01060a042328") << Reply::Kind::Confirmed << QList<int>{};
        QTest::newRow("an echo of another value") << frame("01060a042328") << frame("01060a04270f") << Reply::Kind::EchoMismatch << QList<int>{};
        // Four bytes name the register but hold no value, so the write is neither confirmed nor
        // contradicted.
        QTest::newRow("an echo too short to tell") << frame("01060a042328") << QByteArray::fromHex("01060a04") << Reply::Kind::Nothing << QList<int>{};
        QTest::newRow("an exception") << frame("010300000002") << frame("018302") << Reply::Kind::Exception << QList<int>{};
        QTest::newRow("one byte") << frame("010300000002") << QByteArray::fromHex("01") << Reply::Kind::Nothing << QList<int>{};
        // clang-format on
    }

    void replies()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(QList<int>, registers);
        const Reply told = replyTo(*modbus::requestFrameOf(request), reply);
        QTEST(told.kind, "kind");
        QCOMPARE(addressesOf(told), registers);
    }

    void echoMismatchTellsWhatCameBack()
    {
        const Reply told = replyTo(request("01060a042328"), frame("01060a04270f"));
        QCOMPARE(told.echoed.parameter, 2);
        // 0x270f came back where 0x2328, 9000, was written; the reply tells the value returned,
        // not the one sent.
        QCOMPARE(told.echoed.value, 9999);
    }

    void heardFrames_data()
    {
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QList<bool>>("replies");
        // clang-format off
        QTest::newRow("a read and its reply") << QList<QByteArray>{frame("010300000002"), frame("0103040d0508ba")} << QList<bool>{false, true};
        // A write's echo is the write itself: it is the reply only after the write.
        QTest::newRow("a write and its echo") << QList<QByteArray>{frame("01060a042328"), frame("01060a042328")} << QList<bool>{false, true};
        QTest::newRow("a write and an echo of another value") << QList<QByteArray>{frame("01060a042328"), frame("01060a041f40")} << QList<bool>{false, true};
        QTest::newRow("a write, then another station's") << QList<QByteArray>{frame("01060a042328"), frame("02060a042328")} << QList<bool>{false, false};
        // The high bit in 83 marks an exception, which only a station sends, so no request is
        // needed to recognise it.
        QTest::newRow("an exception without its request") << QList<QByteArray>{frame("018304")} << QList<bool>{true};
        // clang-format on
    }

    void heardFrames()
    {
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QList<bool>, replies);
        // Holds the last frame taken for a request; replies do not replace it. In the echo row the
        // first 01060a042328 has nothing before it and is a request, and the identical second one
        // then matches it and is a reply.
        std::optional<modbus::RequestFrame> before;
        QList<bool> got;
        for (const QByteArray &f : std::as_const(frames)) {
            const Heard heard = hear(f, before);
            got << heard.isReply;
            if (!heard.isReply)
                before = modbus::requestFrameOf(f);
        }
        QCOMPARE(got, replies);
    }

    void aReadReplyAnswersOnlyTheReadItFits()
    {
        // Two registers asked, three told: not the answer to that read.
        const Heard heard = hear(frame("010306000100020003"), request("010300000002"));
        // The kind is Registers instead of Values, although station and function match the
        // request. The size has to be checked before values[2] is read.
        QCOMPARE(heard.reply.kind, Reply::Kind::Registers);
        QCOMPARE(heard.reply.values.size(), std::size_t(3));
        QCOMPARE(heard.reply.values[2].raw, 3);
    }

    void exceptionNamesAndWords()
    {
        // Without a translation, the name is the source text.
        QCOMPARE(exceptionName(0x02), QStringLiteral("非法数据地址"));
        QCOMPARE(exceptionWord(0x02), QStringLiteral("illegal-data-address"));
        // A code without an entry gives empty strings, not a fallback text, so a caller has to
        // check for them.
        QVERIFY(exceptionName(0x42).isEmpty());
        QVERIFY(exceptionWord(0x42).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMeaning)

#include "tst_meaning.moc"
