// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/linetiming.h"
#include "sim/pacedwriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace modbus;
using namespace sim;

using namespace std::chrono_literals;

// Times PacedWriter against the real clock, with a QBuffer as the line. Pieces given to send go
// out in order, and pieceSent reports each one after its pause and the time its characters take.
// Only lower time limits are checked, so a slow machine doesn't fail the tests.
class PacedWriterTest : public QObject
{
    Q_OBJECT

private slots:
    // At 1200 baud a character takes 8.3 ms, long enough to see against timer granularity.
    void bytesTakeTheirTimeOnTheLine()
    {
        QBuffer line;
        line.open(QIODevice::WriteOnly);
        PacedWriter writer(&line, characterTime(1200));
        const QByteArray first = QByteArray::fromHex("0103040dac");
        const QByteArray second = QByteArray::fromHex("07d0aabb");
        QElapsedTimer clock;
        QList<qint64> sentAtMs;
        QList<QByteArray> pieces;
        // Notes the time first, so that storing the piece doesn't count.
        connect(&writer, &PacedWriter::pieceSent, this, [&](const QByteArray &piece) {
            sentAtMs.append(clock.elapsed());
            pieces.append(piece);
        });
        clock.start();
        writer.send({{0ms, first}, {40ms, second}});

        QTRY_COMPARE_WITH_TIMEOUT(pieces.size(), 2, 10000);
        QCOMPARE(pieces, (QList<QByteArray>{first, second}));
        QCOMPARE(line.data(), first + second);
        QVERIFY(sentAtMs[0] >= 41);      // five characters
        // The pause of 40 ms and four characters of 8.33 ms make 73 ms, on top of the 41 ms of the
        // first piece.
        QVERIFY(sentAtMs[1] >= 41 + 73); // the pause and four more
    }

    void aSecondReplyWaitsForTheFirst()
    {
        QBuffer line;
        line.open(QIODevice::WriteOnly);
        PacedWriter writer(&line, characterTime(1200));
        QSignalSpy sent(&writer, &PacedWriter::pieceSent);
        QElapsedTimer clock;
        clock.start();
        writer.send({{0ms, QByteArray(5, 'a')}});
        writer.send({{0ms, QByteArray(5, 'b')}});
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 2, 10000);
        // Ten characters take 83 ms; if both replies ran at once, about 42 ms would do.
        QVERIFY(clock.elapsed() >= 10 * 8);
        QCOMPARE(line.data(), QByteArray("aaaaabbbbb"));
    }
};

QTEST_GUILESS_MAIN(PacedWriterTest)

#include "tst_sim_pacedwriter.moc"
