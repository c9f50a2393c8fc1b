// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemreason.h"

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

namespace serial {

namespace {

// The system errors a serial line and a file meet.
const std::array<std::pair<int, const char *>, 17> kErrors = {{
    {ENOENT, "文件或设备不存在"},
    {ENODEV, "设备不存在（转换器可能已拔出）"},
    {ENXIO, "设备不存在或未连接"},
    {EIO, "输入输出错误（设备可能已断开）"},
    {EACCES, "没有权限"},
    {EPERM, "不允许此操作"},
    {EBUSY, "设备正忙"},
    {EAGAIN, "资源暂时不可用"},
    {EINVAL, "参数无效（设备不支持此设置）"},
    {ENOTTY, "不是串口设备"},
    {EBADF, "设备已关闭"},
    {ENOSPC, "磁盘空间不足"},
    {EFBIG, "文件过大"},
    {EDQUOT, "超出磁盘配额"},
    {EROFS, "只读文件系统"},
    {EISDIR, "这是文件夹"},
    {ENOTDIR, "路径中有一部分不是文件夹"},
}};

// Qt words an error as the C library does, or in words of its own for a few.
std::optional<QString> knownReason(const QString &systemText)
{
    // qt_error_string gives each code's text in the current locale, so the comparison follows the
    // user's language. Only an exact match of the whole text counts, and the first row that fits
    // wins.
    for (const auto &[code, chinese] : kErrors)
        if (systemText == qt_error_string(code))
            return QString::fromUtf8(chinese);
    return std::nullopt;
}

QString kindText(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("设备不存在");
    case QSerialPort::PermissionError:
        return QStringLiteral("没有权限，或设备已被占用");
    case QSerialPort::OpenError:
        return QStringLiteral("设备已经打开");
    case QSerialPort::WriteError:
        return QStringLiteral("写入失败");
    case QSerialPort::ReadError:
        return QStringLiteral("读取失败");
    case QSerialPort::ResourceError:
        return QStringLiteral("设备不可用（可能已拔出）");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("设备不支持此操作");
    case QSerialPort::TimeoutError:
        return QStringLiteral("超时");
    case QSerialPort::NotOpenError:
        return QStringLiteral("串口未打开");
    // Neither value says what kind of failure it was, so both get the general wording below.
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("系统错误");
}

} // namespace

QString systemReason(QSerialPort::SerialPortError error, const QString &systemText)
{
    // The system's words come first because they are narrower than Qt's class: a PermissionError
    // whose text is that of EBUSY gives 设备正忙, not the wording that leaves open whether access was
    // denied or the device is taken.
    if (const auto known = knownReason(systemText))
        return *known;
    if (systemText.isEmpty())
        return kindText(error);
    // Both values go in through one arg call, so a "%1" inside the system's text is kept as it is
    // and not taken for a placeholder.
    return QStringLiteral("%1（%2）").arg(kindText(error), systemText);
}

QString systemReason(const QString &systemText)
{
    // With no error class to fall back on, unrecognised words are returned unchanged.
    return knownReason(systemText).value_or(systemText);
}

} // namespace serial
