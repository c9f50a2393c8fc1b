// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicenode.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace serial {

namespace {

#ifdef Q_OS_UNIX
// Whether a character device is a terminal line only the device itself can tell. One this user
// may not open is given the benefit of the doubt: the refusal is what to report then.
bool isTerminalOrClosedToUs(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}
#endif

QString nodeName(NonSerialNode node)
{
    switch (node) {
    case NonSerialNode::RegularFile:
        return QStringLiteral("a regular file");
    case NonSerialNode::Directory:
        return QStringLiteral("a directory");
    case NonSerialNode::OtherDevice:
        return QStringLiteral("a device of another kind");
    case NonSerialNode::PipeOrSocket:
        break;
    }
    return QStringLiteral("a pipe or a socket");
}

} // namespace

std::optional<NonSerialNode> nonSerialNode(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat node = {};
    if (::stat(name.constData(), &node) != 0)
        return std::nullopt;
    if (S_ISREG(node.st_mode))
        return NonSerialNode::RegularFile;
    if (S_ISDIR(node.st_mode))
        return NonSerialNode::Directory;
    if (S_ISBLK(node.st_mode))
        return NonSerialNode::OtherDevice;
    if (!S_ISCHR(node.st_mode))
        return NonSerialNode::PipeOrSocket;
    return isTerminalOrClosedToUs(name) ? std::nullopt : std::optional(NonSerialNode::OtherDevice);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

QString notASerialPortText(const QString &path, NonSerialNode node)
{
    return QStringLiteral("%1 is not a serial port but %2").arg(path, nodeName(node));
}

} // namespace serial
