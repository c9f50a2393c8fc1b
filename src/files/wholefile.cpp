// SPDX-License-Identifier: GPL-3.0-or-later
#include "wholefile.h"

#include "node.h"
#include "system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr int kNameAttempts = 16;

Failure systemFailure(int error)
{
    return {Failure::Kind::System, error};
}

// 0, or the errno of the write that failed.
int writeAll(int fd, QByteArrayView bytes)
{
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const qint64 written = sys::writeSome(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        next += written;
        left -= written;
    }
    return 0;
}

// A new file beside the target, its name the target's hidden with a random tail; created with
// the permissions a new file gets (0666 less the umask).
int createBeside(const QByteArray &target, QByteArray *temporary)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1);
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *temporary = folder + '.' + name + '.' +
                     QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | sys::keptFileFlags(),
                    0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    return fd;
}

// The target a link leads to; a name that does not exist yet is its own, in '/' separators
// (a Windows user types '\'), so that the new file is made in its folder.
QByteArray targetOf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? QDir::fromNativeSeparators(path) : canonical);
}

} // namespace

std::optional<Failure> checkTarget(const QString &path)
{
    Failure failure;
    const auto node = nodeAt(QFile::encodeName(path), &failure);
    if (!node)
        return failure;
    return node->exists ? notAFile(node->mode) : std::nullopt;
}

std::optional<Failure> writeFile(const QString &path, QByteArrayView content)
{
    const QByteArray target = targetOf(path);
    Failure failure;
    const auto node = nodeAt(target, &failure);
    if (!node)
        return failure;
    if (node->exists)
        if (const auto refusal = notAFile(node->mode))
            return refusal;

    QByteArray temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0)
        return systemFailure(errno);
    if (node->exists)
        sys::copyMode(fd, node->mode);
    int error = writeAll(fd, content);
    if (error == 0)
        error = sys::syncFile(fd);
    // A file system may tell only now that the bytes found no room.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = sys::replaceFile(temporary, target);
    if (error != 0) {
        ::unlink(temporary.constData());
        return systemFailure(error);
    }
    sys::syncFolderOf(target);
    return std::nullopt;
}

void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    // The name createBeside gives: not another file's, whose name only begins like this one's.
    const QRegularExpression copy(QStringLiteral("^\\.%1\\.[0-9a-z]+\\.part$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    const QStringList left =
        folder.entryList({QLatin1Char('.') + target.fileName() + QStringLiteral(".*.part")},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : left)
        if (copy.match(name).hasMatch())
            folder.remove(name);
}

std::optional<QByteArray> readFile(const QString &path, qint64 most, Failure *failure)
{
    const QByteArray name = QFile::encodeName(path);
    // Told before it is opened: opening a device may act on it, a serial line's raises its
    // control lines.
    const auto node = nodeAt(name, failure);
    if (!node)
        return std::nullopt;
    if (!node->exists) {
        *failure = systemFailure(ENOENT);
        return std::nullopt;
    }
    if (const auto refusal = notAFile(node->mode)) {
        *failure = *refusal;
        return std::nullopt;
    }
    // Whatever has come in its place meanwhile opens without waiting, and is refused.
    const int fd = ::open(name.constData(), O_RDONLY | sys::noWaitFlags() | sys::keptFileFlags());
    if (fd < 0) {
        *failure = systemFailure(errno);
        return std::nullopt;
    }
    struct stat status = {};
    std::optional<Failure> refusal;
    if (::fstat(fd, &status) != 0)
        refusal = systemFailure(errno);
    else
        refusal = notAFile(status.st_mode);
    QByteArray bytes;
    while (!refusal) {
        // One byte more than allowed tells a file that is too large.
        char chunk[4096];
        const qint64 room = qMin<qint64>(qint64(sizeof chunk), most + 1 - bytes.size());
        const qint64 got = sys::readSome(fd, chunk, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refusal = systemFailure(errno);
        else if (got == 0)
            break;
        else
            bytes.append(chunk, got);
        if (bytes.size() > most)
            refusal = Failure{Failure::Kind::TooLarge, 0, most};
    }
    ::close(fd);
    if (refusal) {
        *failure = *refusal;
        return std::nullopt;
    }
    return bytes;
}

} // namespace files
