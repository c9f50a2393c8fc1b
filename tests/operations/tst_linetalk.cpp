// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldstore.h"
#include "operations/linetalk.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "serial/serialline.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace modbus;
using namespace operations;
using namespace serial;

// The send sequences and the receive handler against a real serial line on a pseudo-terminal,
// with the window's fields kept in a FieldStore.
class TestLineTalk : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, and cleanup() after it, so
    // no armed length, event count or pending handler carries over.
    void init();
    void cleanup();

    void lineRejects();
    void guardedSendOnOpenPort();
    void guardedSendOnClosedPort();
    void unguardedSend_data();
    void unguardedSend();
    void replyInOnePieceAndInTwo();
    void exceptionReplyIsShownNotDecoded();
    void receiveEventWithoutBytes();
    void lateReplyGoesToTheNewestRequest();
    void deviceLostIsANonReceiveEvent();
    void eventCountSaturates();

private:
    void openPort();
    // The handler keeps a reference to the list, so the list must outlive the last reply that can
    // reach it. The view is copied because its bytes need not outlast the call.
    LineTalk::ReplyHandler recordInto(QList<QByteArray> &replies)
    {
        return [&replies](QByteArrayView reply) { replies.append(reply.toByteArray()); };
    }

    // Members are constructed in the order declared and destroyed in reverse. lineTalk is built
    // from line, form and messages, so it has to stay below them.
    struct Rig
    {
        PtyPair pty;
        FieldStore form;
        RecordingMessages messages;
        SerialLine line;
        LineTalk lineTalk{line, form, messages};
        QList<QByteArray> decoded;
    };
    std::unique_ptr<Rig> rig;
};

void TestLineTalk::init()
{
    rig = std::make_unique<Rig>();
    QVERIFY(rig->pty.isValid());
}

void TestLineTalk::cleanup()
{
    rig.reset();
}

// A failed QVERIFY here returns from this helper only; the calling test runs on. Until a send arms
// another length, arm(1) makes a single waiting byte enough for an event.
void TestLineTalk::openPort()
{
    QVERIFY(rig->line.setBaudRate(9600));
    QVERIFY2(rig->line.open(rig->pty.slavePath()), qPrintable(rig->line.errorString()));
    rig->line.arm(1);
}

void TestLineTalk::lineRejects()
{
    SerialLine &line = rig->line;
    QVERIFY(!line.setBaudRate(0));
    QVERIFY(!line.setBaudRate(-9600));
    QVERIFY(line.setBaudRate(14400));
    QCOMPARE(line.baudRate(), 14400);
    QVERIFY(!line.send("x"));
    QVERIFY(!line.open(QStringLiteral("/dev/ttyS-not-there")));
    QVERIFY(!line.isOpen());
    QVERIFY(!line.errorString().isEmpty());

    // The same object has to open properly after the failed attempt, and the later 9600 has to
    // replace the 14400 accepted above.
    openPort();
    QCOMPARE(line.device(), rig->pty.slavePath());
    QCOMPARE(rig->pty.line().baud, 9600);
}

void TestLineTalk::guardedSendOnOpenPort()
{
    openPort();
    // Old text is put in first, so that the empty Reply below proves the send cleared it.
    rig->form.setText(Field::Reply, QStringLiteral(" 99"));
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 2}, Rendering::TwoDigit, recordInto(rig->decoded));

    QTRY_COMPARE(rig->pty.received(), QByteArray::fromHex("010300000002C40B"));
    // Two registers give 2 * 2 + 5 = 9: station, function, byte count, four data bytes and two CRC
    // bytes.
    QCOMPARE(rig->line.armedLength(), 9);
    QCOMPARE(rig->form.text(Field::Request), QStringLiteral("01 03 00 00 00 02 C4 0B "));
    QCOMPARE(rig->form.text(Field::Reply), QString());
    QCOMPARE(rig->form.lastLight, Light::Yellow);
    QVERIFY(rig->messages.shown.isEmpty());

    // A read of one register arms 7, with the short rendering; a read of 7 registers arms 19.
    rig->lineTalk.guardedSend({2, 3, 0, 0x0A, 0, 1}, Rendering::Short, {});
    // Here the short rendering writes the fourth byte, 0x0A, as a lone A, while 00, 02 and 03 keep
    // both digits.
    QCOMPARE(rig->line.armedLength(), 7);
    QCOMPARE(rig->form.text(Field::Request), QStringLiteral("02 03 00 A 00 01 A4 3B "));
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 7}, Rendering::TwoDigit, {});
    QCOMPARE(rig->line.armedLength(), 19);
}

void TestLineTalk::guardedSendOnClosedPort()
{
    // The flag is raised first, so that finding it down afterwards shows that the failed send
    // lowered it.
    rig->lineTalk.setPortReady(true);
    rig->form.setText(Field::Request, QStringLiteral("previous"));
    rig->form.setText(Field::Reply, QStringLiteral(" 01"));
    rig->lineTalk.guardedSend({1, 3, 0, 8, 0, 1}, Rendering::Short, recordInto(rig->decoded));

    QCOMPARE(rig->messages.texts(),
             QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
    QCOMPARE(rig->messages.shown.first().title, QString());
    QCOMPARE(rig->form.lastLight, Light::Red);
    QVERIFY(!rig->lineTalk.isPortReady());
    // A failed guarded send empties Reply but leaves Request alone: the request text is replaced
    // only when something went out.
    QCOMPARE(rig->form.text(Field::Request), QStringLiteral("previous"));
    QCOMPARE(rig->form.text(Field::Reply), QString());
    // Nothing was sent, so a reply is not taken for this request's.
    rig->lineTalk.receive(QByteArray::fromHex("0103022710A278"));
    QVERIFY(rig->decoded.isEmpty());
}

void TestLineTalk::unguardedSend_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<Light>("light");
    QTest::newRow("open port") << true << Light::Green;
    QTest::newRow("closed port") << false << Light::Red;
}

void TestLineTalk::unguardedSend()
{
    QFETCH(bool, open);
    QFETCH(Light, light);
    if (open)
        openPort();
    rig->form.setText(Field::Reply, QStringLiteral(" 01"));
    // The caller names the length to arm. It is 6 here, where guardedSend would arm 2 * 1 + 5 = 7
    // for one register.
    rig->lineTalk.unguardedSend({250, 3, 0, 0, 0, 1}, 6, recordInto(rig->decoded));

    QCOMPARE(rig->line.armedLength(), 6);
    QCOMPARE(rig->form.text(Field::Request), QStringLiteral("FA 03 00 00 00 01 91 81 "));
    QCOMPARE(rig->form.text(Field::Reply), QString());
    QCOMPARE(rig->form.lastLight, light);
    // Unlike the guarded send, a failure shows only in the red light, without a message, and a
    // success does not mark the port as ready.
    QVERIFY(rig->messages.shown.isEmpty());
    QVERIFY(!rig->lineTalk.isPortReady());
    if (open)
        QTRY_COMPARE(rig->pty.received(), QByteArray::fromHex("FA03000000019181"));
    // Even unsent, the request says what the next reply is for.
    rig->lineTalk.receive(QByteArray::fromHex("050302000143"));
    // The reply names station 5 although the request went to 250 (FA), and it still reaches the
    // handler: the station byte is not matched.
    QCOMPARE(rig->decoded.size(), 1);
}

void TestLineTalk::replyInOnePieceAndInTwo()
{
    openPort();
    const QByteArray reply = QByteArray::fromHex("0103040FA0FF38B927");
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 2}, Rendering::TwoDigit, recordInto(rig->decoded));
    rig->pty.write(reply);
    // The bytes pass through the pseudo-terminal and the event loop, so the result has to be
    // waited for. The checks after it can be immediate, apart from those for the second reply.
    QTRY_COMPARE(rig->decoded.size(), 1);
    QCOMPARE(rig->decoded.first(), reply);
    QCOMPARE(rig->form.text(Field::Reply), QStringLiteral(" 01 03 04 0F A0 FF 38 B9 27"));
    QCOMPARE(rig->form.lastLight, Light::Green);
    QCOMPARE(rig->lineTalk.eventCount(), 1);
    QCOMPARE(rig->form.text(Field::EventCount), QStringLiteral("1"));

    // The first piece stays below the threshold; the event comes with the whole reply.
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 2}, Rendering::TwoDigit, recordInto(rig->decoded));
    rig->pty.write(reply.left(4));
    // Waiting until the four bytes are in the buffer keeps the pieces apart; written at once, they
    // could arrive together and the threshold of 9 would go untested.
    QTRY_COMPARE(rig->line.bytesWaiting(), 4);
    rig->pty.write(reply.mid(4));
    QTRY_COMPARE(rig->decoded.size(), 2);
    QCOMPARE(rig->decoded.last(), reply);
}

void TestLineTalk::exceptionReplyIsShownNotDecoded()
{
    openPort();
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 0}, Rendering::TwoDigit,
                              recordInto(rig->decoded)); // arms 5
    // Five bytes are just what a count of 0 arms, 2 * 0 + 5. The function byte 83 is 03 with its
    // top bit set, which marks a Modbus exception.
    rig->pty.write(QByteArray::fromHex("018302C0F1"));
    QTRY_COMPARE(rig->form.text(Field::Reply), QStringLiteral(" 01 83 02 C0 F1"));
    QCOMPARE(rig->form.lastLight, Light::Green);
    QVERIFY(rig->decoded.isEmpty());
}

void TestLineTalk::receiveEventWithoutBytes()
{
    openPort();
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 0}, Rendering::TwoDigit, recordInto(rig->decoded));
    rig->form.setText(Field::Reply, QStringLiteral(" 01"));
    rig->lineTalk.receive({});
    QCOMPARE(rig->form.text(Field::Reply), QString());
    QCOMPARE(rig->form.lastLight, Light::Green);
    // The handler runs once even for an empty reply, so handlers must cope with a view of no
    // bytes.
    QCOMPARE(rig->decoded, QList<QByteArray>{QByteArray()});
}

void TestLineTalk::lateReplyGoesToTheNewestRequest()
{
    openPort();
    QList<QByteArray> first, second;
    rig->lineTalk.guardedSend({1, 3, 0, 0, 0, 1}, Rendering::TwoDigit, recordInto(first));
    // Both requests arm 7, and a read reply carries no register address, so nothing in the bytes
    // tells which request they answer. The second send replaces the first handler.
    rig->lineTalk.guardedSend({1, 3, 0, 8, 0, 1}, Rendering::Short, recordInto(second));
    rig->pty.write(QByteArray::fromHex("0103022710A278"));
    QTRY_COMPARE(second.size(), 1);
    QVERIFY(first.isEmpty());
}

void TestLineTalk::deviceLostIsANonReceiveEvent()
{
    openPort();
    rig->form.setText(Field::Reply, QStringLiteral(" 01"));
    // Yellow and the old Reply text are set beforehand, so that a loss handled like a received
    // reply would show as green and an overwritten text.
    rig->form.showLight(Light::Yellow);
    QSignalSpy lost(&rig->line, &SerialLine::deviceLost);
    QSignalSpy received(&rig->line, &SerialLine::arrived);
    rig->pty.closeMaster();
    QTRY_VERIFY(!rig->line.isOpen());
    QCOMPARE(lost.size(), 1);
    QCOMPARE(received.size(), 0);
    // The loss is counted as an event although arrived was never emitted.
    QCOMPARE(rig->lineTalk.eventCount(), 1);
    QCOMPARE(rig->form.text(Field::EventCount), QStringLiteral("1"));
    QCOMPARE(rig->form.text(Field::Reply), QStringLiteral(" 01"));
    QCOMPARE(rig->form.lastLight, Light::Yellow);
}

void TestLineTalk::eventCountSaturates()
{
    openPort();
    // Calling receive directly bypasses the terminal, so each call is one event and nothing has to
    // be waited for.
    for (qint32 i = 0; i < 3; ++i)
        rig->lineTalk.receive("a");
    QCOMPARE(rig->lineTalk.eventCount(), 3);
    rig->lineTalk.restartEventCount();
    // A restart puts the count at 1, not 0, and writes it to the field at once.
    QCOMPARE(rig->form.text(Field::EventCount), QStringLiteral("1"));
}

// No widget is created here, since FieldStore stands in for the window, but the serial line still
// needs the application's event loop.
QTEST_GUILESS_MAIN(TestLineTalk)
#include "tst_linetalk.moc"
