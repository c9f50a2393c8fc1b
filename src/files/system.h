// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The few system calls of the files that Windows names otherwise or lacks; each platform's in the
// file of its name.
namespace files::sys {

// Flags of open() for the files the programs keep: not handed on to programs they start, and on
// Windows written as they are, not as text.
int keptFileFlags();
// With these, what stands in a file's place (a FIFO, a terminal) opens without waiting and
// without becoming the program's terminal.
int noWaitFlags();

// read(), write() and ftruncate() for the sizes of both platforms' C libraries.
qint64 readSome(int fd, char *data, qsizetype size);
qint64 writeSome(int fd, const char *data, qsizetype size);
int truncateTo(int fd, qint64 size);

// The file's data on the disk, its size too: 0, or the errno of the failure.
int syncData(int fd);
// The same with everything else the system keeps of the file.
int syncFile(int fd);
// A rename into the folder of target on the disk too, where the system asks for that apart.
void syncFolderOf(const QByteArray &target);
// Puts the file from in the place of to in one step, whether or not to exists: 0 or errno.
int replaceFile(const QByteArray &from, const QByteArray &to);
// Gives the file the permissions of the one it replaces, where the system has them.
void copyMode(int fd, mode_t mode);

// The C library's own words for an errno.
QString errorText(int error);

} // namespace files::sys
