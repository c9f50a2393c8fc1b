// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/resource.h>

// A small tmpfs of the test's own, mounted in a temporary folder and unmounted with the object:
// a real file system that can be filled to its last byte, and freed again. Mounting needs root;
// isMounted tells.
class FullFileSystem
{
public:
    FullFileSystem();
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it is not, for a skipped test.
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every byte left with a file of its own; false if it could not.
    bool fill() const;
    // Gives back what fill took; false if it could not.
    bool free() const;

private:
    QString fillerPath() const { return filePath(QStringLiteral("filler")); }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

// Files written while it lives may grow to this many bytes and no more: a write past it fails as
// on a full disk, SIGXFSZ ignored instead of ending the process. Works without root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};
