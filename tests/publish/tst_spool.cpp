// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/spool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using publish::Spool;

namespace {

std::unique_ptr<Spool> openSpool(const QString &folder, qsizetype bound = 100)
{
    QString error;
    auto spool = Spool::open(folder, bound, &error);
    if (!spool)
        qWarning("%s", qPrintable(error));
    return spool;
}

QByteArray payloadOf(const std::optional<Spool::Message> &message)
{
    return message ? message->payload : QByteArray("nothing");
}

} // namespace

// The spool on real files: what the broker has not acknowledged survives a restart, in order;
// the bound drops the oldest; a line torn by a power cut is no message.
class TestSpool : public QObject
{
    Q_OBJECT

private slots:
    void keptUntilAcknowledged_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::newRow("in memory") << false;
        QTest::newRow("on disk") << true;
    }

    void keptUntilAcknowledged()
    {
        QFETCH(bool, onDisk);
        QTemporaryDir folder;
        auto spool = openSpool(onDisk ? folder.path() : QString());
        QVERIFY(spool);
        for (const char *p : {"a", "b", "c"})
            QVERIFY(spool->append(QStringLiteral("t"), p));
        const auto a = spool->take();
        const auto b = spool->take();
        QCOMPARE(payloadOf(b), QByteArray("b"));
        // Acknowledged out of order: nothing leaves before the oldest is acknowledged.
        spool->acknowledge(b->sequence);
        QCOMPARE(spool->size(), 3);
        spool->acknowledge(a->sequence);
        QCOMPARE(spool->size(), 1);
        QCOMPARE(spool->waiting(), 1);
        if (!onDisk)
            return;
        // Restarted: what was not acknowledged comes again, last; what was may come again too,
        // as QoS 1 allows, since the count of what is done is written in batches.
        spool.reset();
        auto again = openSpool(folder.path());
        QVERIFY(again->restored() >= 1);
        std::optional<Spool::Message> last;
        while (const auto m = again->take()) {
            again->acknowledge(m->sequence);
            last = m;
        }
        QCOMPARE(payloadOf(last), QByteArray("c"));
        // All acknowledged: nothing comes again.
        again.reset();
        QCOMPARE(openSpool(folder.path())->restored(), 0);
    }

    void handedBackGoesOutAgainInOrder()
    {
        auto spool = openSpool({});
        spool->append(QStringLiteral("t"), "a");
        spool->append(QStringLiteral("t"), "b");
        spool->take();
        spool->take();
        QCOMPARE(spool->take(), std::nullopt);
        spool->handBack();
        QCOMPARE(payloadOf(spool->take()), QByteArray("a"));
        QCOMPARE(payloadOf(spool->take()), QByteArray("b"));
    }

    void boundDropsTheOldest()
    {
        QTemporaryDir folder;
        auto spool = openSpool(folder.path(), 3);
        for (const char *p : {"a", "b", "c", "d", "e"})
            spool->append(QStringLiteral("t"), p);
        QCOMPARE(spool->size(), 3);
        QCOMPARE(spool->dropped(), 2);
        spool.reset();
        auto again = openSpool(folder.path(), 3);
        QCOMPARE(again->size(), 3);
        QCOMPARE(payloadOf(again->take()), QByteArray("c"));
    }

    void tornLineIsNoMessage()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("spool")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hv7140k/x/state\t{\"a\":1}\nhv7140k/x/state\t{\"a\":");
        file.close();
        auto spool = openSpool(folder.path());
        QCOMPARE(spool->restored(), 1);
        const auto message = spool->take();
        QCOMPARE(message->topic, QStringLiteral("hv7140k/x/state"));
        QCOMPARE(message->payload, QByteArray("{\"a\":1}"));
    }
};

QTEST_GUILESS_MAIN(TestSpool)

#include "tst_spool.moc"
