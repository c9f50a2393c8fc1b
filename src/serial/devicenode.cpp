// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicenode.h"

#include <QCoreApplication>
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

QString nodeName(NonSerialNode node)
{
    switch (node) {
    case NonSerialNode::RegularFile:
        return QCoreApplication::translate("serial::OpenFailure", "普通文件");
    case NonSerialNode::Directory:
        return QCoreApplication::translate("serial::OpenFailure", "文件夹");
    case NonSerialNode::OtherDevice:
        return QCoreApplication::translate("serial::OpenFailure", "其他类型的设备");
    case NonSerialNode::PipeOrSocket:
        break;
    }
    return QCoreApplication::translate("serial::OpenFailure", "管道或套接字");
}

QString notASerialPortText(const QString &path, NonSerialNode node)
{
    return QCoreApplication::translate("serial::OpenFailure", "%1 不是串口，而是%2")
        .arg(path, nodeName(node));
}

} // namespace serial
