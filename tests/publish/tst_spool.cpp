// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifowatch.h"
#include "fullfilesystem.h"
#include "publish/spool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using publish::Spool;

namespace {

std::unique_ptr<Spool> openSpool(const QString &folder, qsizetype bound = 100,
                                 QStringList *news = nullptr)
{
    QString error;
    auto spool = Spool::open(folder, bound, &error, [news](const QString &text) {
        if (news)
            news->append(text);
    });
    if (!spool)
        qWarning("%s", qPrintable(error));
    return spool;
}

QByteArray payloadOf(const std::optional<publish::SpooledMessage> &message)
{
    return message ? message->payload : QByteArray("nothing");
}

// Everything the spool holds, handed out and acknowledged.
QByteArrayList drain(Spool &spool)
{
    QByteArrayList payloads;
    while (const auto m = spool.take()) {
        spool.acknowledge(m->sequence);
        payloads << m->payload;
    }
    return payloads;
}

QByteArray fileOf(const QString &folder)
{
    QFile file(folder + QStringLiteral("/spool"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// The payloads of the file's lines that the done mark leaves to send.
QByteArrayList undoneOnDisk(const QString &folder)
{
    QFile done(folder + QStringLiteral("/spool.done"));
    const qint64 mark = done.open(QIODevice::ReadOnly) ? done.readAll().trimmed().toLongLong() : 0;
    QByteArrayList payloads;
    for (const QByteArray &line : fileOf(folder).split('\n')) {
        const QByteArrayList fields = line.split('\t');
        if (fields.size() == 3 && fields[0].toLongLong() >= mark)
            payloads << fields[2];
    }
    return payloads;
}

// The lines the file may hold for a bound, done with or not.
qsizetype fileLimit(qsizetype bound)
{
    return bound + std::max<qsizetype>(bound / 4, 100);
}

// What a crash leaves: the folder's files as they are now, in a folder of their own.
bool copySpool(const QString &from, const QString &to)
{
    for (const char *name : {"/spool", "/spool.done"})
        if (QFile::exists(from + QLatin1String(name)) &&
            !QFile::copy(from + QLatin1String(name), to + QLatin1String(name)))
            return false;
    return true;
}

// Whether the file open here is no longer the one of its name: the spool was rewritten.
bool replaced(const QFile &file)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(file.handle(), &open) != 0 ||
           ::stat(QFile::encodeName(file.fileName()), &named) != 0 || open.st_ino != named.st_ino;
}

// A reading's worth of bytes, told apart by its number.
QByteArray reading(int n)
{
    return QByteArray::number(n) + ' ' + QByteArray(200, 'r');
}

} // namespace

// The spool on real files: what the broker has not acknowledged survives a restart, in order,
// and nothing it acknowledged comes again; the bound drops the oldest, on disk too, where the file
// is rewritten only now and then; a line torn by a power cut is no message; a disk that refuses a
// write loses nothing.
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
        // Restarted: what was not acknowledged comes again, and only that.
        spool.reset();
        auto again = openSpool(folder.path());
        QCOMPARE(again->restored(), 1);
        QCOMPARE(drain(*again), QByteArrayList{"c"});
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

    // While the broker is away, the file holds no more readings to send than memory does: the
    // newest. What the bound dropped stays in the file, done with, up to the file's limit.
    void boundHoldsOnDiskToo()
    {
        QTemporaryDir folder;
        auto spool = openSpool(folder.path(), 3);
        QByteArrayList kept;
        for (char p = 'a'; p <= 'j'; ++p) {
            spool->append(QStringLiteral("t"), QByteArray(1, p));
            kept << QByteArray(1, p);
            if (kept.size() > 3)
                kept.removeFirst();
            QCOMPARE(undoneOnDisk(folder.path()), kept);
        }
        QCOMPARE(spool->size(), 3);
        QCOMPARE(spool->dropped(), 7);
        // One of them reaches the broker before the gateway stops.
        const auto h = spool->take();
        QCOMPARE(payloadOf(h), QByteArray("h"));
        spool->acknowledge(h->sequence);
        spool.reset();
        auto again = openSpool(folder.path(), 3);
        QCOMPARE(again->restored(), 2);
        QCOMPARE(again->dropped(), 0);
        QCOMPARE(drain(*again), (QByteArrayList{"i", "j"}));
        // A smaller bound on the next start keeps the newest.
        for (const char *p : {"k", "l", "m"})
            again->append(QStringLiteral("t"), p);
        again.reset();
        auto smaller = openSpool(folder.path(), 2);
        QCOMPARE(smaller->dropped(), 1);
        QCOMPARE(fileOf(folder.path()).count('\n'), 2);
        QCOMPARE(drain(*smaller), (QByteArrayList{"l", "m"}));
    }

    // A long outage past the bound: the file is rewritten once every so many readings, not for
    // each, and never holds more than its limit of lines. A crash or a stop at any point leaves the
    // newest readings to send, none that the bound dropped.
    void longOutageRewritesNowAndThen_data()
    {
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<qsizetype>("slack");
        QTest::newRow("small bound") << qsizetype(40) << qsizetype(100);
        QTest::newRow("large bound") << qsizetype(1000) << qsizetype(250);
    }

    void longOutageRewritesNowAndThen()
    {
        QFETCH(qsizetype, bound);
        QFETCH(qsizetype, slack);
        QCOMPARE(fileLimit(bound), bound + slack);
        QTemporaryDir folder;
        QTemporaryDir crashed;
        auto spool = openSpool(folder.path(), bound);
        QVERIFY(spool);
        const qsizetype readings = fileLimit(bound) + 10 * slack;
        QFile file(folder.filePath(QStringLiteral("spool")));
        int rewrites = 0;
        for (qsizetype n = 0; n < readings; ++n) {
            QVERIFY(spool->append(QStringLiteral("t"), QByteArray::number(n)));
            if (file.isOpen() && replaced(file)) {
                ++rewrites;
                file.close();
            }
            if (!file.isOpen())
                QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.size() > 0);
            if (n == readings - slack / 2)
                QVERIFY(copySpool(folder.path(), crashed.path()));
            QVERIFY(fileOf(folder.path()).count('\n') <= fileLimit(bound));
        }
        // Once at the limit, then once every slack's worth of readings.
        QVERIFY2(rewrites <= 10, qPrintable(QString::number(rewrites)));
        QCOMPARE(spool->dropped(), readings - bound);
        QCOMPARE(undoneOnDisk(folder.path()).size(), bound);

        // Crashed, with dropped readings in the file, and restarted: the newest, none that was
        // dropped.
        QVERIFY(fileOf(crashed.path()).count('\n') > bound);
        auto afterCrash = openSpool(crashed.path(), bound);
        QCOMPARE(afterCrash->restored(), bound);
        QCOMPARE(afterCrash->dropped(), 0);
        QCOMPARE(payloadOf(afterCrash->take()),
                 QByteArray::number(readings - slack / 2 + 1 - bound));

        // Stopped, and restarted: the same.
        spool.reset();
        auto again = openSpool(folder.path(), bound);
        QCOMPARE(again->restored(), bound);
        QCOMPARE(again->dropped(), 0);
        const QByteArrayList sent = drain(*again);
        QCOMPARE(sent.first(), QByteArray::number(readings - bound));
        QCOMPARE(sent.last(), QByteArray::number(readings - 1));
        again.reset();
        QCOMPARE(openSpool(folder.path(), bound)->restored(), 0);
    }

    void tornLineIsNoMessage()
    {
        QTemporaryDir folder;
        {
            auto spool = openSpool(folder.path());
            spool->append(QStringLiteral("hv7140k/x/state"), "{\"a\":1}");
        }
        QFile file(folder.filePath(QStringLiteral("spool")));
        const QByteArray whole = fileOf(folder.path());
        QVERIFY(file.open(QIODevice::Append));
        file.write(whole.left(whole.size() - 3)); // the power went while the next was written
        file.close();
        auto spool = openSpool(folder.path());
        QCOMPARE(spool->restored(), 1);
        // The next reading starts a line of its own.
        spool->append(QStringLiteral("hv7140k/x/state"), "{\"a\":2}");
        spool.reset();
        spool = openSpool(folder.path());
        const auto message = spool->take();
        QCOMPARE(message->topic, QStringLiteral("hv7140k/x/state"));
        QCOMPARE(message->payload, QByteArray("{\"a\":1}"));
        QCOMPARE(payloadOf(spool->take()), QByteArray("{\"a\":2}"));
        QCOMPARE(spool->take(), std::nullopt);
    }

    // A rewrite cut short by a crash leaves its copy; the next start removes it, and nothing
    // else of the folder.
    void leftoverOfARewriteRemoved()
    {
        QTemporaryDir folder;
        openSpool(folder.path())->append(QStringLiteral("hv7140k/x/state"), "{\"a\":1}");
        const QString leftover = folder.filePath(QStringLiteral(".spool.k3x9.part"));
        const QString other = folder.filePath(QStringLiteral(".spool.done.k3x9.part"));
        for (const QString &path : {leftover, other}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("1\tcut\tshort\n");
        }
        auto spool = openSpool(folder.path());
        QCOMPARE(payloadOf(spool->take()), QByteArray("{\"a\":1}"));
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(other));
    }

    // Told at once, and never opened: a read of it would wait for ever for a writer.
    void fifoInItsPlaceRefused()
    {
        QTemporaryDir folder;
        FifoWatch fifo(folder.filePath(QStringLiteral("spool")));
        QVERIFY(fifo.isMade());
        QString error;
        QVERIFY(!Spool::open(folder.path(), 100, &error));
        QVERIFY2(error.contains(QLatin1String("FIFO")), qPrintable(error));
        QVERIFY(!fifo.opened());
    }

    // The disk takes some readings, then refuses: that is told once, what the file held stays
    // as it was, every reading stays in memory, and once the disk takes them again they are all
    // on it.
    void refusedWriteLosesNothing_data()
    {
        QTest::addColumn<bool>("fullFileSystem");
        QTest::newRow("full file system") << true;
        QTest::newRow("file size limit") << false;
    }

    void refusedWriteLosesNothing()
    {
        QFETCH(bool, fullFileSystem);
        FullFileSystem small;
        if (fullFileSystem && !small.isMounted())
            QSKIP(qPrintable(small.whyNot()));
        QTemporaryDir temporary;
        const QString folder = fullFileSystem ? small.path() : temporary.path();
        QStringList news;
        auto spool = openSpool(folder, 1000, &news);
        QVERIFY(spool);
        int taken = 0;
        for (; taken < 3; ++taken)
            QVERIFY(spool->append(QStringLiteral("t"), reading(taken)));

        int onDisk = taken;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fullFileSystem)
                QVERIFY(small.fill());
            else
                limit = std::make_unique<FileSizeLimit>(rlim_t(fileOf(folder).size() + 50));
            // What is left of the file's last page takes a few more.
            while (taken < 100 && spool->append(QStringLiteral("t"), reading(taken++)))
                onDisk = taken;
            QVERIFY(taken < 100);
            for (int i = 0; i < 10; ++i)
                QVERIFY(!spool->append(QStringLiteral("t"), reading(taken++)));
            QCOMPARE(news.size(), 1);
            QVERIFY2(news.first().contains(QLatin1String("cannot be written")),
                     qPrintable(news[0]));
            const QByteArray file = fileOf(folder);
            QCOMPARE(file.count('\n'), onDisk);
            QVERIFY(file.endsWith(reading(onDisk - 1) + '\n'));
            QCOMPARE(spool->size(), taken);
            if (fullFileSystem)
                QVERIFY(small.free());
        }
        QVERIFY(spool->append(QStringLiteral("t"), reading(taken++)));
        QCOMPARE(news.size(), 2);
        QVERIFY2(news.last().contains(QLatin1String("is written again")), qPrintable(news[1]));
        spool.reset();
        auto again = openSpool(folder, 1000);
        QByteArrayList expected;
        for (int n = 0; n < taken; ++n)
            expected << reading(n);
        QCOMPARE(drain(*again), expected);
    }

    // The broker acknowledges readings while the disk is full: the done mark still says so, so
    // that a restart sends only what the broker did not have.
    void acknowledgedOnAFullDiskNotSentAgain()
    {
        FullFileSystem small;
        if (!small.isMounted())
            QSKIP(qPrintable(small.whyNot()));
        auto spool = openSpool(small.path(), 1000);
        QVERIFY(spool);
        for (int n = 0; n < 150; ++n)
            QVERIFY(spool->append(QStringLiteral("t"), reading(n)));
        QVERIFY(small.fill());
        for (int n = 0; n < 120; ++n) {
            const auto message = spool->take();
            QVERIFY(message);
            spool->acknowledge(message->sequence);
        }
        // What is left of the file's last page takes a few more; then they are kept in memory
        // only, and lost with the stop, as the gateway tells.
        int onDisk = 150;
        while (onDisk < 200 && spool->append(QStringLiteral("t"), reading(onDisk)))
            ++onDisk;
        QVERIFY(onDisk < 200);
        spool.reset();
        auto again = openSpool(small.path(), 1000);
        QByteArrayList expected;
        for (int n = 120; n < onDisk; ++n)
            expected << reading(n);
        QCOMPARE(drain(*again), expected);
    }
};

QTEST_GUILESS_MAIN(TestSpool)

#include "tst_spool.moc"
