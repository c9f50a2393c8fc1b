// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of the test's own, mounted on a temporary folder while the object lives, that
// the test fills up and frees again. Mounting needs root; mounted() says whether it worked, and
// why not in reason().
class FullFileSystem
{
public:
    FullFileSystem();
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_folder.path(); }

    // Writes a file of filler until the file system takes no more.
    bool fill();
    // Removes the filler.
    bool free();

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_reason;
};
