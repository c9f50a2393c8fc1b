// SPDX-License-Identifier: GPL-3.0-or-later
#include "fullfilesystem.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QString fillerPath(const QString &folder)
{
    return folder + QStringLiteral("/filler");
}
} // namespace

FullFileSystem::FullFileSystem()
{
    // Without root nothing is mounted, and the destructor has nothing to undo.
    if (::geteuid() != 0) {
        m_reason = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    m_mounted = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0,
                        "size=256k,mode=0700") == 0;
    if (!m_mounted)
        m_reason = QStringLiteral("a tmpfs does not mount: ") + qt_error_string(errno);
}

FullFileSystem::~FullFileSystem()
{
    // Lazily, should a process of the test still have a file open there.
    if (m_mounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool FullFileSystem::fill()
{
    QFile filler(fillerPath(path()));
    // Unbuffered, a full file system shows in the write that fails and not in a later flush;
    // appending, a second fill() goes on where the first ended.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // The mount holds 256k, which is 64 such pages at most, so the loop comes to an end.
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    return filler.error() != QFileDevice::NoError;
}

bool FullFileSystem::free()
{
    return QFile::remove(fillerPath(path()));
}
