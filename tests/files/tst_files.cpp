// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifowatch.h"
#include "files/appendfile.h"
#include "files/wholefile.h"
#include "fullfilesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using files::Failure;

Q_DECLARE_METATYPE(Failure::Kind)

namespace {

const QByteArray kOld = "4,9600\r\n";
const QByteArray kNew = "5,19200\r\n";

// Why it failed, empty when it did not.
QString told(const std::optional<Failure> &failure)
{
    return failure ? files::reason(*failure) : QString();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// A folder that is full in one of two ways, holding the file "old" with kOld from before.
struct FullFolder
{
    explicit FullFolder(const QString &way)
    {
        if (way == QLatin1String("tmpfs")) {
            tmpfs = std::make_unique<FullFileSystem>();
            if (!tmpfs->isMounted())
                return;
            folder = tmpfs->path();
            put(old(), kOld);
            ready = tmpfs->fill();
        } else {
            folder = plain.path();
            put(old(), kOld);
            limit = std::make_unique<FileSizeLimit>(kOld.size() - 2);
            ready = true;
        }
    }
    QString old() const { return folder + QStringLiteral("/old"); }
    // What the folder holds besides the filler.
    QStringList names() const
    {
        QStringList all =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        all.removeAll(QStringLiteral("filler"));
        return all;
    }

    QTemporaryDir plain;
    std::unique_ptr<FullFileSystem> tmpfs;
    std::unique_ptr<FileSizeLimit> limit;
    QString folder;
    bool ready = false;
};

// What stands at a path instead of a file.
mode_t typeAt(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// A file either whole on the disk or told as not written, the old one kept; nothing put in place
// of a device, FIFO or folder; nothing read from one, nor more than a small file can be.
class FilesTest : public QObject
{
    Q_OBJECT

private slots:
    void written_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a new name") << false;
        QTest::newRow("over a file") << true;
    }
    void written()
    {
        QFETCH(bool, existing);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("comm.set"));
        if (existing) {
            put(path, kOld);
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        }
        QCOMPARE(told(files::writeFile(path, kNew)), QString());
        QCOMPARE(contents(path), kNew);
        // Nothing left beside it, and a file replaced keeps who may read it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("comm.set")});
        if (existing)
            QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The link stays, the file it leads to is replaced: a settings folder kept elsewhere.
    void writtenThroughALink()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("real"));
        const QString link = folder.filePath(QStringLiteral("link"));
        put(file, kOld);
        QVERIFY(QFile::link(file, link));
        QCOMPARE(told(files::writeFile(link, kNew)), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(file), kNew);
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("appended");
        QTest::newRow("whole, full tmpfs") << "tmpfs" << false;
        QTest::newRow("whole, file-size limit") << "limit" << false;
        QTest::newRow("appended, full tmpfs") << "tmpfs" << true;
        QTest::newRow("appended, file-size limit") << "limit" << true;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, way);
        QFETCH(bool, appended);
        FullFolder full(way);
        if (full.tmpfs && !full.tmpfs->isMounted())
            QSKIP(qPrintable(full.tmpfs->whyNot()));
        QVERIFY(full.ready);
        std::optional<Failure> failure;
        if (appended) {
            files::AppendFile file;
            QCOMPARE(told(file.open(full.old())), QString());
            // More than the room left in the old file's last page: a part of it fits.
            failure = file.append(QByteArray(8192, 'r'));
        } else {
            failure = files::writeFile(full.old(), kNew);
        }
        QVERIFY(failure);
        QCOMPARE(failure->kind, Failure::Kind::System);
        QVERIFY2(failure->error == ENOSPC || failure->error == EFBIG,
                 qPrintable(files::reason(*failure)));
        full.limit.reset();
        // As it was: the old bytes, no piece of the new ones, nothing left beside it.
        QCOMPARE(contents(full.old()), kOld);
        QCOMPARE(full.names(), QStringList{QStringLiteral("old")});
    }

    void appendedRecordsAreWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.csv"));
        files::AppendFile file;
        QCOMPARE(told(file.open(path)), QString());
        QCOMPARE(file.size(), 0);
        QCOMPARE(told(file.append(kOld)), QString());
        file.close();
        QCOMPARE(told(file.open(path)), QString());
        QCOMPARE(file.size(), kOld.size());
        QCOMPARE(told(file.append(kNew)), QString());
        QCOMPARE(contents(path), kOld + kNew);
    }

    // Each refused as it is found, and left as it was: a device replaced by a file as root, a
    // FIFO waited on for ever.
    void notAFileRefused_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<Failure::Kind>("kind");
        QTest::newRow("/dev/null") << "/dev/null" << Failure::Kind::Device;
        QTest::newRow("/dev/zero") << "/dev/zero" << Failure::Kind::Device;
        QTest::newRow("a FIFO") << "fifo" << Failure::Kind::Pipe;
        QTest::newRow("a socket") << "socket" << Failure::Kind::Pipe;
        QTest::newRow("a folder") << "folder" << Failure::Kind::Folder;
    }
    void notAFileRefused()
    {
        QFETCH(QString, node);
        QFETCH(Failure::Kind, kind);
        QTemporaryDir folder;
        std::unique_ptr<FifoWatch> fifo;
        QString path = node;
        if (node == QLatin1String("fifo")) {
            path = folder.filePath(node);
            fifo = std::make_unique<FifoWatch>(path);
            QVERIFY(fifo->isMade());
        } else if (node == QLatin1String("socket")) {
            path = folder.filePath(node);
            QVERIFY(makeSocket(path));
        } else if (node == QLatin1String("folder")) {
            path = folder.filePath(node);
            QVERIFY(QDir().mkdir(path));
        }
        const mode_t type = typeAt(path);

        QCOMPARE(files::checkTarget(path)->kind, kind);
        QCOMPARE(files::writeFile(path, kNew)->kind, kind);
        files::AppendFile appended;
        QCOMPARE(appended.open(path)->kind, kind);
        QVERIFY(!appended.isOpen());
        Failure failure;
        QVERIFY(!files::readFile(path, 64, &failure));
        QCOMPARE(failure.kind, kind);

        QCOMPARE(typeAt(path), type);
        if (fifo)
            QVERIFY2(!fifo->opened(), "the FIFO was opened");
    }

    void readUpToTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << 0 << true;
        QTest::newRow("as large as may be") << 64 << true;
        QTest::newRow("a byte more") << 65 << false;
    }
    void readUpToTheLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("small"));
        const QByteArray bytes(size, 'x');
        put(path, bytes);
        Failure failure;
        const auto got = files::readFile(path, 64, &failure);
        QCOMPARE(got.has_value(), read);
        if (read)
            QCOMPARE(*got, bytes);
        else
            QCOMPARE(failure.kind, Failure::Kind::TooLarge);
    }

    void missingFileTold()
    {
        Failure failure;
        QVERIFY(!files::readFile(QStringLiteral("/nonexistent/comm.set"), 64, &failure));
        QCOMPARE(failure.error, ENOENT);
        QCOMPARE(files::reason(failure), qt_error_string(ENOENT));
    }
};

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
