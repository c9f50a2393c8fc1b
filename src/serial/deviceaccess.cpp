// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceaccess.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace serial {

// Asks the file system who may use a device node: access answers for the current user, and the
// node's permission bits tell whether its group could. Where the platform is not Unix, the first
// answer is a plain yes.
bool mayReadAndWrite(const QString &device)
{
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
#else
    Q_UNUSED(device);
    return true;
#endif
}

QString groupThatMayOpen(const QString &device)
{
    const QFileInfo node(device);
    const QFileDevice::Permissions readWrite = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Both bits must be set; a group that may just read is not worth joining.
    return (node.permissions() & readWrite) == readWrite ? node.group() : QString();
}

} // namespace serial
