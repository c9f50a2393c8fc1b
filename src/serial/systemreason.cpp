// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemreason.h"

#include <QCoreApplication>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>

namespace serial {

namespace {

// The system errors a serial line and a file meet.
const std::array<std::pair<int, const char *>, 17> kErrors = {{
    {ENOENT, QT_TRANSLATE_NOOP("serial::Reasons", "文件或设备不存在")},
    {ENODEV, QT_TRANSLATE_NOOP("serial::Reasons", "设备不存在（转换器可能已拔出）")},
    {ENXIO, QT_TRANSLATE_NOOP("serial::Reasons", "设备不存在或未连接")},
    {EIO, QT_TRANSLATE_NOOP("serial::Reasons", "输入输出错误（设备可能已断开）")},
    {EACCES, QT_TRANSLATE_NOOP("serial::Reasons", "没有权限")},
    {EPERM, QT_TRANSLATE_NOOP("serial::Reasons", "不允许此操作")},
    {EBUSY, QT_TRANSLATE_NOOP("serial::Reasons", "设备正忙")},
    {EAGAIN, QT_TRANSLATE_NOOP("serial::Reasons", "资源暂时不可用")},
    {EINVAL, QT_TRANSLATE_NOOP("serial::Reasons", "参数无效（设备不支持此设置）")},
    {ENOTTY, QT_TRANSLATE_NOOP("serial::Reasons", "不是串口设备")},
    {EBADF, QT_TRANSLATE_NOOP("serial::Reasons", "设备已关闭")},
    {ENOSPC, QT_TRANSLATE_NOOP("serial::Reasons", "磁盘空间不足")},
    {EFBIG, QT_TRANSLATE_NOOP("serial::Reasons", "文件过大")},
    {EDQUOT, QT_TRANSLATE_NOOP("serial::Reasons", "超出磁盘配额")},
    {EROFS, QT_TRANSLATE_NOOP("serial::Reasons", "只读文件系统")},
    {EISDIR, QT_TRANSLATE_NOOP("serial::Reasons", "这是文件夹")},
    {ENOTDIR, QT_TRANSLATE_NOOP("serial::Reasons", "路径中有一部分不是文件夹")},
}};

// Qt words an error as the C library does, or in words of its own for a few.
std::optional<QString> knownReason(const QString &systemText)
{
    for (const auto &[code, chinese] : kErrors)
        if (systemText == qt_error_string(code))
            return QCoreApplication::translate("serial::Reasons", chinese);
    return std::nullopt;
}

QString kindText(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QCoreApplication::translate("serial::Reasons", "设备不存在");
    case QSerialPort::PermissionError:
        return QCoreApplication::translate("serial::Reasons", "没有权限，或设备已被占用");
    case QSerialPort::OpenError:
        return QCoreApplication::translate("serial::Reasons", "设备已经打开");
    case QSerialPort::WriteError:
        return QCoreApplication::translate("serial::Reasons", "写入失败");
    case QSerialPort::ReadError:
        return QCoreApplication::translate("serial::Reasons", "读取失败");
    case QSerialPort::ResourceError:
        return QCoreApplication::translate("serial::Reasons", "设备不可用（可能已拔出）");
    case QSerialPort::UnsupportedOperationError:
        return QCoreApplication::translate("serial::Reasons", "设备不支持此操作");
    case QSerialPort::TimeoutError:
        return QCoreApplication::translate("serial::Reasons", "超时");
    case QSerialPort::NotOpenError:
        return QCoreApplication::translate("serial::Reasons", "串口未打开");
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
        break;
    }
    return QCoreApplication::translate("serial::Reasons", "系统错误");
}

} // namespace

QString systemReason(QSerialPort::SerialPortError error, const QString &systemText)
{
    if (const auto known = knownReason(systemText))
        return *known;
    if (systemText.isEmpty())
        return kindText(error);
    return QCoreApplication::translate("serial::Reasons", "%1（%2）")
        .arg(kindText(error), systemText);
}

QString systemReason(const QString &systemText)
{
    return knownReason(systemText).value_or(systemText);
}

QString systemReason(const files::Failure &failure)
{
    switch (failure.kind) {
    case files::Failure::Kind::Folder:
        return QCoreApplication::translate("serial::Reasons", "这是文件夹，不是文件");
    case files::Failure::Kind::Device:
        return QCoreApplication::translate("serial::Reasons", "这是设备，不是文件");
    case files::Failure::Kind::Pipe:
        return QCoreApplication::translate("serial::Reasons", "这是管道或套接字，不是文件");
    case files::Failure::Kind::TooLarge:
        return QCoreApplication::translate("serial::Reasons", "文件过大");
    case files::Failure::Kind::System:
        break;
    }
    return systemReason(qt_error_string(failure.error));
}

} // namespace serial
