// SPDX-License-Identifier: GPL-3.0-or-later
#include "fullfilesystem.h"
#include "publish/spool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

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

QByteArray payloadOf(const std::optional<Spool::Message> &message)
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

// A reading's worth of bytes, told apart by its number.
QByteArray reading(int n)
{
    return QByteArray::number(n) + ' ' + QByteArray(200, 'r');
}

// Files written while it lives may grow by this much and no more.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // A write beyond the limit fails instead of ending the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int);
};

} // namespace

// The spool on real files: what the broker has not acknowledged survives a restart, in order,
// and nothing it acknowledged comes again; the bound drops the oldest, on disk too; a line torn by
// a power cut is no message; a disk that refuses a write loses nothing.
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

    // While the broker is away, the file holds no more readings than memory does: the newest.
    void boundHoldsOnDiskToo()
    {
        QTemporaryDir folder;
        auto spool = openSpool(folder.path(), 3);
        for (char p = 'a'; p <= 'j'; ++p) {
            spool->append(QStringLiteral("t"), QByteArray(1, p));
            QVERIFY2(fileOf(folder.path()).count('\n') <= 3, fileOf(folder.path()).constData());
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
        if (fullFileSystem && !small.mounted())
            QSKIP(qPrintable(small.reason()));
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
};

QTEST_GUILESS_MAIN(TestSpool)

#include "tst_spool.moc"
