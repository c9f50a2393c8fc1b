// SPDX-License-Identifier: GPL-3.0-or-later
#include "appendfile.h"

#include "node.h"
#include "system.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

AppendFile::~AppendFile()
{
    close();
}

std::optional<Failure> AppendFile::open(const QString &path)
{
    close();
    m_path = path;
    m_size = 0;
    const QByteArray name = QFile::encodeName(path);
    Failure failure;
    const auto node = nodeAt(name, &failure);
    if (!node)
        return failure;
    if (node->exists)
        if (const auto refusal = notAFile(node->mode))
            return refusal;
    // Without waiting: a FIFO come in its place meanwhile is refused, not waited on.
    const int fd =
        ::open(name.constData(),
               O_WRONLY | O_APPEND | O_CREAT | sys::noWaitFlags() | sys::keptFileFlags(), 0666);
    if (fd < 0)
        return Failure{Failure::Kind::System, errno};
    struct stat status = {};
    std::optional<Failure> refusal;
    if (::fstat(fd, &status) != 0)
        refusal = Failure{Failure::Kind::System, errno};
    else
        refusal = notAFile(status.st_mode);
    if (refusal) {
        ::close(fd);
        return refusal;
    }
    m_fd = fd;
    m_size = status.st_size;
    return std::nullopt;
}

void AppendFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::optional<Failure> AppendFile::append(QByteArrayView record)
{
    if (m_fd < 0)
        return Failure{Failure::Kind::System, EBADF};
    // Where the file ends now, whoever else appended to it.
    struct stat status = {};
    if (::fstat(m_fd, &status) != 0)
        return Failure{Failure::Kind::System, errno};
    m_size = status.st_size;
    const char *next = record.data();
    qsizetype left = record.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const qint64 written = sys::writeSome(m_fd, next, left);
        if (written >= 0) {
            next += written;
            left -= written;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0)
        error = sys::syncData(m_fd);
    if (error == 0) {
        m_size += record.size();
        return std::nullopt;
    }
    // The record's beginning would be taken for a whole record, or run into the next one.
    if (sys::truncateTo(m_fd, m_size) == 0)
        sys::syncData(m_fd);
    return Failure{Failure::Kind::System, error};
}

} // namespace files
