// SPDX-License-Identifier: GPL-3.0-or-later
#include "system.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#include <string>

namespace files::sys {

namespace {

constexpr qsizetype kLargestPart = qsizetype{1} << 30;

// The errno closest to a Windows error of a flush or a rename.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return EIO;
    }
}

std::wstring widePath(const QByteArray &path)
{
    return QFile::decodeName(path).toStdWString();
}

} // namespace

// Its C library counts in 32 bits; larger sizes go in parts, as a short read or write.
qint64 readSome(int fd, char *data, qsizetype size)
{
    return ::_read(fd, data, unsigned(std::min<qsizetype>(size, kLargestPart)));
}

qint64 writeSome(int fd, const char *data, qsizetype size)
{
    return ::_write(fd, data, unsigned(std::min<qsizetype>(size, kLargestPart)));
}

int truncateTo(int fd, qint64 size)
{
    return ::_chsize_s(fd, size) == 0 ? 0 : -1;
}

int keptFileFlags()
{
    return O_NOINHERIT | O_BINARY;
}

// Windows puts no FIFO or terminal at a file's name.
int noWaitFlags()
{
    return 0;
}

int syncData(int fd)
{
    // The C library hands out the file's handle only as an integer.
    const auto handle =
        reinterpret_cast<HANDLE>(_get_osfhandle(fd)); // NOLINT(performance-no-int-to-ptr)
    if (handle == INVALID_HANDLE_VALUE)
        return EBADF;
    return FlushFileBuffers(handle) ? 0 : errnoOf(GetLastError());
}

int syncFile(int fd)
{
    return syncData(fd);
}

// MOVEFILE_WRITE_THROUGH returns only when the rename is on the disk.
void syncFolderOf(const QByteArray &) {}

int replaceFile(const QByteArray &from, const QByteArray &to)
{
    return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : errnoOf(GetLastError());
}

// Windows gives a file the permissions of its folder.
void copyMode(int, mode_t) {}

// Qt would read an errno as a Windows error and find another error's words for it.
QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace files::sys
