// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventloop.h"
#include "ptypair.h"
#include "serial/serialline.h"

#include <QSignalSpy>
#include <QTest>

using namespace serial;

// The serial line on a pseudo-terminal: every byte told once as it arrives, taken when the armed
// number waits, and told when dropped; a request on the line when its sending returns.
class TestSerialLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyByteOnceTakenAtTheThreshold();
    void discardingTellsWhatTheDeviceHeld();
    void sendingPutsTheBytesOnTheLineAtOnce();
    void arrivalsOwnJustTheirBytes();
    void nothingArmedHoldsBytesBackUntilArmed();

private:
    struct Rig
    {
        PtyPair pty;
        SerialLine line;
        QByteArray arrived; // every arrival, joined
        QList<QByteArray> taken;
        QByteArray discarded;
    };
    std::unique_ptr<Rig> rig;
};

void TestSerialLine::init()
{
    rig = std::make_unique<Rig>();
    QVERIFY(rig->pty.isValid());
    QVERIFY2(rig->line.open(rig->pty.slavePath()), qPrintable(rig->line.errorString()));
    connect(&rig->line, &SerialLine::arrived, this,
            [r = rig.get()](const QByteArray &bytes, const QByteArray &taken) {
                r->arrived += bytes;
                if (!taken.isEmpty())
                    r->taken.append(taken);
            });
    connect(&rig->line, &SerialLine::discarded, this,
            [r = rig.get()](const QByteArray &bytes) { r->discarded += bytes; });
}

void TestSerialLine::cleanup()
{
    rig.reset();
}

void TestSerialLine::everyByteOnceTakenAtTheThreshold()
{
    rig->line.arm(9);
    const QByteArray reply = QByteArray::fromHex("0103040D0508BA6EED");
    rig->pty.write(reply.first(4));
    QVERIFY(runUntil([&] { return rig->arrived.size() == 4; }));
    QVERIFY(rig->taken.isEmpty());
    QCOMPARE(rig->line.waitingInput(), reply.first(4));
    rig->pty.write(reply.sliced(4));
    QVERIFY(runUntil([&] { return rig->taken.size() == 1; }));
    QCOMPARE(rig->taken.first(), reply);
    QCOMPARE(rig->arrived, reply);
    QVERIFY(rig->line.waitingInput().isEmpty());
}

void TestSerialLine::discardingTellsWhatTheDeviceHeld()
{
    rig->line.arm(9);
    rig->pty.write(QByteArray::fromHex("0183"));
    QVERIFY(runUntil([&] { return rig->arrived.size() == 2; }));
    // These are still with the device when the input is dropped: the event loop has not run.
    rig->pty.write(QByteArray::fromHex("04400F"));
    QVERIFY(rig->pty.waitUntilDelivered());
    rig->line.discardInput();
    QCOMPARE(rig->arrived, QByteArray::fromHex("018304400F"));
    QCOMPARE(rig->discarded, QByteArray::fromHex("018304400F"));
    QVERIFY(rig->taken.isEmpty());
    QCOMPARE(rig->line.bytesWaiting(), 0);
}

void TestSerialLine::sendingPutsTheBytesOnTheLineAtOnce()
{
    const QByteArray request = QByteArray::fromHex("010300000002C40B");
    QVERIFY(rig->line.send(request));
    // Read at the far end before the event loop has had a turn.
    QCOMPARE(rig->pty.received(), request);
}

void TestSerialLine::arrivalsOwnJustTheirBytes()
{
    QByteArray kept;
    connect(&rig->line, &SerialLine::arrived, this,
            [&kept](const QByteArray &bytes) { kept = bytes; });
    rig->line.arm(1);
    rig->pty.write(QByteArray::fromHex("0103040D0508BA6EED"));
    QVERIFY(runUntil([&] { return !kept.isEmpty(); }));
    // Whoever keeps the bytes keeps their buffer: never the port's whole read buffer.
    QVERIFY2(kept.capacity() < 64, qPrintable(QString::number(kept.capacity())));
}

void TestSerialLine::nothingArmedHoldsBytesBackUntilArmed()
{
    rig->pty.write(QByteArray::fromHex("0103"));
    QVERIFY(runUntil([&] { return rig->line.bytesWaiting() == 2; }));
    QVERIFY(rig->arrived.isEmpty());
    rig->line.arm(1);
    QVERIFY(runUntil([&] { return rig->taken.size() == 1; }));
    QCOMPARE(rig->taken.first(), QByteArray::fromHex("0103"));
}

QTEST_GUILESS_MAIN(TestSerialLine)

#include "tst_serialline.moc"
