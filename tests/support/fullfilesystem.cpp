// SPDX-License-Identifier: GPL-3.0-or-later
#include "fullfilesystem.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// Makes writes run out of room in two ways: a 256 KiB tmpfs used up by a filler file, and a
// lowered process-wide file size limit. Construction puts each in place and destruction undoes it;
// fill() and free() share the filler file.
FullFileSystem::FullFileSystem()
{
    const QByteArray where = QFile::encodeName(m_dir.path());
    m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        "size=256k,mode=0755") == 0;
    if (!m_mounted)
        m_whyNot = QStringLiteral("a tmpfs cannot be mounted here (%1); that needs root")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

FullFileSystem::~FullFileSystem()
{
    // Must come before m_dir removes its folder, which cannot go while mounted on; MNT_DETACH
    // works even with files still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool FullFileSystem::fill() const
{
    const int fd = ::open(QFile::encodeName(fillerPath()).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Large pieces first, then byte by byte up to the last one.
    static const char block[65536] = {};
    for (size_t piece = sizeof block; piece > 0; piece /= 2)
        while (::write(fd, block, piece) == ssize_t(piece)) {
        }
    // Read before close() can change errno; the last one-byte write has set it.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

bool FullFileSystem::free() const
{
    return QFile::remove(fillerPath());
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_before;
    // Only the soft limit drops, so the destructor can raise it again without root.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}
