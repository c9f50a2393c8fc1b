// SPDX-License-Identifier: GPL-3.0-or-later
#include "system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files::sys {

// Passes the file operations on to POSIX with two ways of reporting: reading, writing and
// truncating give -1 and leave errno to the caller, while the syncs and the rename return the
// errno itself, or 0. None of them retries after EINTR. A rename reaches the disk for certain only
// once its folder is synced, so syncFolderOf comes after replaceFile.
int keptFileFlags()
{
    return O_CLOEXEC;
}

int noWaitFlags()
{
    return O_NONBLOCK | O_NOCTTY;
}

qint64 readSome(int fd, char *data, qsizetype size)
{
    return ::read(fd, data, size_t(size));
}

qint64 writeSome(int fd, const char *data, qsizetype size)
{
    return ::write(fd, data, size_t(size));
}

int truncateTo(int fd, qint64 size)
{
    return ::ftruncate(fd, off_t(size));
}

int syncData(int fd)
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int syncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

void syncFolderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    // "a" gives ".", "d/a" gives "d", and "/a", its slash at 0, keeps one character and gives "/".
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(qMax<qsizetype>(slash, 1));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int replaceFile(const QByteArray &from, const QByteArray &to)
{
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The mask drops the file type that stat keeps in the same number: 0100644 becomes 0644.
void copyMode(int fd, mode_t mode)
{
    ::fchmod(fd, mode & 07777);
}

QString errorText(int error)
{
    return qt_error_string(error);
}

} // namespace files::sys
