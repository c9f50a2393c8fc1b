/*
 * Gives each test a fresh Rig in which COM4 is linked to the pseudo-terminal's slave end, while
 * the test plays the device on the master end. The port starts closed, and tests that need it call
 * openPort first. Sends are checked by the bytes that arrive, the ExchangeState, the receive
 * threshold and the stored fields. Replies are written to the master end and awaited through the
 * event loop, with measuring replies collected in the rig's decoded list.
 */
#include "fieldstore.h"
#include "modbus/exchange.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "sandbox.h"
#include "serial/serialcomm.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

// The send sequences and the receive handler against a real serial component on a
// pseudo-terminal, with the window's fields kept in a FieldStore.
class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void serialComponentRejects();
    void guardedSendOnOpenPort();
    void guardedSendOnClosedPort();
    void unguardedSend_data();
    void unguardedSend();
    void replyInOnePieceAndInTwo();
    void exceptionReplyIsShownNotDecoded();
    void receiveEventWithoutBytes();
    void registerReadGoesToReadTarget_data();
    void registerReadGoesToReadTarget();
    void deviceLostIsANonReceiveEvent();
    void eventCountSaturates();

private:
    void openPort();

    // Member order matters: the sandbox comes first so that XDG_CONFIG_HOME is set before the
    // others are built and restored after they are gone, and exchange follows the three objects
    // its initializer takes.
    struct Rig
    {
        SettingsSandbox sandbox;
        PtyPair pty;
        FieldStore form;
        RecordingMessages messages;
        SerialComm comm;
        Exchange exchange{comm, form, messages};
        QList<QByteArray> decoded;
    };
    std::unique_ptr<Rig> rig;
};

void TestExchange::init()
{
    rig = std::make_unique<Rig>();
    QVERIFY(rig->pty.isValid());
    rig->sandbox.linkPort(4, rig->pty.slavePath());
    // The decoder gets a view of the reply, so the bytes are copied to outlast the call.
    rig->exchange.setDecoder(
        OpMeasure, [this](QByteArrayView reply) { rig->decoded.append(reply.toByteArray()); });
}

void TestExchange::cleanup()
{
    // Destroying the rig here restores the environment before the next test's init builds another
    // one.
    rig.reset();
}

// Port number and settings come before opening, since setCommPort is refused on an open port. With
// a threshold of 1 a single byte raises the receive event, until a send arms its own length.
void TestExchange::openPort()
{
    QVERIFY(rig->comm.setCommPort(4));
    QVERIFY(rig->comm.setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY2(rig->comm.setPortOpen(true), qPrintable(rig->comm.errorString()));
    rig->comm.setRThreshold(1);
}

void TestExchange::serialComponentRejects()
{
    SerialComm &comm = rig->comm;
    QVERIFY(!comm.setCommPort(0));
    QVERIFY(!comm.setCommPort(-1));
    // Besides malformed text, this covers a parity other than N, 7 data bits, and a rate that is
    // zero or negative.
    for (const char *bad :
         {"", "abc", "9600", "9600,E,8,1", "9600,N,7,1", "0,N,8,1", "-9600,N,8,1"})
        QVERIFY2(!comm.setSettings(QString::fromLatin1(bad)), bad);
    QVERIFY(comm.setSettings(QStringLiteral("14400,N,8,1")));
    QVERIFY(!comm.output("x"));
    QVERIFY(comm.setCommPort(5)); // no ports/COM5 link: /dev/ttyS4, which is not there
    QVERIFY(!comm.setPortOpen(true));
    QVERIFY(!comm.portOpen());

    openPort();
    QVERIFY(!comm.setCommPort(7)); // not while open
    QCOMPARE(comm.commPort(), 4);
    QCOMPARE(comm.deviceName(), rig->pty.slavePath());
}

void TestExchange::guardedSendOnOpenPort()
{
    openPort();
    // Old text is put in so that the check further down can show that a send clears it.
    rig->form.setText(Field::txtState, QStringLiteral(" 99"));
    rig->exchange.guardedSend({1, 3, 0, 0, 0, 2}, OpMeasure, Rendering::TwoDigit);

    QTRY_COMPARE(rig->pty.received(), QByteArray::fromHex("010300000002C40B"));
    const ExchangeState &s = rig->exchange.state;
    QCOMPARE(s.PendingOp, OpMeasure);
    // A read reply has 5 bytes of address, function, count and CRC plus 2 per register, so two
    // registers give 9.
    QCOMPARE(s.ReplyLength, 9);
    QCOMPARE(rig->comm.rThreshold(), 9);
    QCOMPARE(s.CommandText, QStringLiteral("01 03 00 00 00 02 C4 0B "));
    QCOMPARE(rig->form.text(Field::txtCommand), s.CommandText);
    QCOMPARE(rig->form.text(Field::txtState), QString());
    QCOMPARE(rig->form.lastLight, Light::Yellow);
    QVERIFY(rig->messages.shown.isEmpty());

    // A read of one register arms 7, with the short rendering; a read of 7 registers arms 19.
    rig->exchange.guardedSend({2, 3, 0, 0x0A, 0, 1}, OpReadRegister, Rendering::Short, 3);
    QCOMPARE(rig->comm.rThreshold(), 7);
    QCOMPARE(s.ReadTarget, 3);
    // The short rendering shows 0x0A as a single A, while 00 and 01 keep two digits.
    QCOMPARE(s.CommandText, QStringLiteral("02 03 00 A 00 01 A4 3B "));
    rig->exchange.guardedSend({1, 3, 0, 0, 0, 7}, OpMeasure, Rendering::TwoDigit);
    QCOMPARE(rig->comm.rThreshold(), 19);
}

void TestExchange::guardedSendOnClosedPort()
{
    // PortReady and both fields are preset so the checks can tell what a refused send changes: it
    // clears PortReady and txtState but leaves txtCommand alone.
    ExchangeState &s = rig->exchange.state;
    s.PortReady = true;
    rig->form.setText(Field::txtCommand, QStringLiteral("previous"));
    rig->form.setText(Field::txtState, QStringLiteral(" 01"));
    rig->exchange.guardedSend({1, 3, 0, 8, 0, 1}, OpReadRegister, Rendering::Short, kReadTargetRA);

    QCOMPARE(rig->messages.texts(),
             QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
    QCOMPARE(rig->messages.shown.first().title, QString());
    QCOMPARE(rig->form.lastLight, Light::Red);
    QVERIFY(!s.PortReady);
    QCOMPARE(s.ReadTarget, kReadTargetRA); // set before the port check
    QCOMPARE(s.PendingOp, OpNone);         // nothing was sent
    QCOMPARE(rig->form.text(Field::txtCommand), QStringLiteral("previous"));
    QCOMPARE(rig->form.text(Field::txtState), QString());
}

void TestExchange::unguardedSend_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<Light>("light");
    QTest::newRow("open port") << true << Light::Green;
    QTest::newRow("closed port") << false << Light::Red;
}

void TestExchange::unguardedSend()
{
    QFETCH(bool, open);
    QFETCH(Light, light);
    if (open)
        openPort();
    ExchangeState &s = rig->exchange.state;
    rig->form.setText(Field::txtState, QStringLiteral(" 01"));
    // Reply length and threshold are passed separately here, where the guarded send derives both
    // from the register count. On a closed port the state and command text are still updated and
    // no message appears; the light alone differs between the two rows.
    rig->exchange.unguardedSend({250, 3, 0, 0, 0, 1}, OpQueryAddress, 7, 6);

    QCOMPARE(s.PendingOp, OpQueryAddress);
    QCOMPARE(s.ReplyLength, 7);
    QCOMPARE(rig->comm.rThreshold(), 6);
    QCOMPARE(rig->form.text(Field::txtCommand), QStringLiteral("FA 03 00 00 00 01 91 81 "));
    QCOMPARE(rig->form.text(Field::txtState), QString());
    QCOMPARE(rig->form.lastLight, light);
    QVERIFY(rig->messages.shown.isEmpty());
    // Still at its initial false, even after a send on an open port.
    QVERIFY(!s.PortReady);
    if (open)
        QTRY_COMPARE(rig->pty.received(), QByteArray::fromHex("FA03000000019181"));
}

void TestExchange::replyInOnePieceAndInTwo()
{
    openPort();
    const QByteArray reply = QByteArray::fromHex("0103040FA0FF38B927");
    rig->exchange.guardedSend({1, 3, 0, 0, 0, 2}, OpMeasure, Rendering::TwoDigit);
    rig->pty.write(reply);
    QTRY_COMPARE(rig->decoded.size(), 1);
    QCOMPARE(rig->decoded.first(), reply);
    QCOMPARE(rig->form.text(Field::txtState), QStringLiteral(" 01 03 04 0F A0 FF 38 B9 27"));
    QCOMPARE(rig->form.lastLight, Light::Green);
    QCOMPARE(rig->exchange.state.RxEventCount, 1);
    // lblErrCounter shows the number of events, so a good reply raises it as well.
    QCOMPARE(rig->form.text(Field::lblErrCounter), QStringLiteral("1"));

    // The first piece stays below the threshold; the event comes with the whole reply.
    rig->exchange.guardedSend({1, 3, 0, 0, 0, 2}, OpMeasure, Rendering::TwoDigit);
    rig->pty.write(reply.left(4));
    // Waiting for the 4 bytes makes sure the first piece has been taken in before the rest is
    // written.
    QTRY_COMPARE(rig->comm.inBufferCount(), 4);
    rig->pty.write(reply.mid(4));
    QTRY_COMPARE(rig->decoded.size(), 2);
    QCOMPARE(rig->decoded.last(), reply);
}

void TestExchange::exceptionReplyIsShownNotDecoded()
{
    openPort();
    // Zero registers arm 5 + 2 * 0 = 5, exactly the length of an exception reply; with a larger
    // count these 5 bytes would stay below the threshold.
    rig->exchange.guardedSend({1, 3, 0, 0, 0, 0}, OpMeasure, Rendering::TwoDigit); // arms 5
    rig->pty.write(QByteArray::fromHex("018302C0F1"));
    QTRY_COMPARE(rig->form.text(Field::txtState), QStringLiteral(" 01 83 02 C0 F1"));
    QCOMPARE(rig->form.lastLight, Light::Green);
    QVERIFY(rig->decoded.isEmpty());
}

void TestExchange::receiveEventWithoutBytes()
{
    openPort();
    rig->exchange.guardedSend({1, 3, 0, 0, 0, 0}, OpMeasure, Rendering::TwoDigit);
    rig->pty.write(QByteArray::fromHex("0103000000"));
    QTRY_COMPARE(rig->decoded.size(), 1);
    // The same receive event raised again finds the buffer empty.
    rig->form.showLight(Light::Yellow);
    // Without bytes the handler still clears txtState, turns the light green and calls the decoder
    // with an empty view, so a decoder has to cope with an empty reply.
    rig->exchange.receive();
    QCOMPARE(rig->form.text(Field::txtState), QString());
    QCOMPARE(rig->form.lastLight, Light::Green);
    QCOMPARE(rig->decoded.size(), 2);
    QVERIFY(rig->decoded.last().isEmpty());
}

void TestExchange::registerReadGoesToReadTarget_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("value");
    QTest::newRow("full reply") << QByteArray::fromHex("0103022710A278") << 10000;
    QTest::newRow("byte 4 missing counts 0") << QByteArray::fromHex("01030227") << 0x2700;
}

void TestExchange::registerReadGoesToReadTarget()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, value);
    openPort();
    QList<int> sunk;
    rig->exchange.setRegisterSink(kReadTargetRB, [&](std::uint16_t v) { sunk.append(v); });
    rig->exchange.guardedSend({1, 3, 0, 8, 0, 1}, OpReadRegister, Rendering::Short, kReadTargetRB);
    // The send has just armed 7, which the 4-byte row would not reach, so the threshold is lowered
    // afterwards to the size of the reply.
    rig->comm.setRThreshold(int(reply.size()));
    rig->pty.write(reply);
    QTRY_COMPARE(sunk, QList<int>{value});
}

void TestExchange::deviceLostIsANonReceiveEvent()
{
    openPort();
    rig->form.setText(Field::txtState, QStringLiteral(" 01"));
    rig->form.showLight(Light::Yellow);
    QSignalSpy events(&rig->comm, &SerialComm::onComm);
    rig->pty.closeMaster();
    QTRY_VERIFY(!rig->comm.portOpen());
    QCOMPARE(events.size(), 1);
    QCOMPARE(rig->comm.commEvent(), int(SerialComm::EvDeviceLost));
    // Losing the device counts as an event, but the state text and the light stay as they were.
    QCOMPARE(rig->exchange.state.RxEventCount, 1);
    QCOMPARE(rig->form.text(Field::lblErrCounter), QStringLiteral("1"));
    QCOMPARE(rig->form.text(Field::txtState), QStringLiteral(" 01"));
    QCOMPARE(rig->form.lastLight, Light::Yellow);
}

void TestExchange::eventCountSaturates()
{
    openPort();
    // One below the maximum, so the count reaches the limit whether "ab" arrives as one event or
    // two.
    rig->exchange.state.RxEventCount = std::numeric_limits<qint32>::max() - 1;
    rig->pty.write("ab");
    QTRY_COMPARE(rig->exchange.state.RxEventCount, std::numeric_limits<qint32>::max());
    rig->pty.write("c");
    // The text 63 is the byte "c", which proves that a further event was handled before the count
    // is compared again.
    QTRY_COMPARE(rig->form.text(Field::txtState), QStringLiteral(" 63"));
    QCOMPARE(rig->exchange.state.RxEventCount, std::numeric_limits<qint32>::max());
    QCOMPARE(rig->form.text(Field::lblErrCounter), QStringLiteral("2147483647"));
}

// No widgets are involved, so a core application is enough to supply the event loop.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
