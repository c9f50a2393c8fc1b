// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemreason.h"

#include "systemerrors.h"

#include "files/system.h"

#include <QCoreApplication>

namespace serial {

namespace {

// The coarse reason, from the port's error class alone; systemReason() uses it only when the
// system's words are missing or not recognised.
QString kindText(Port::SerialPortError error)
{
    // Without a default label, a compiler that checks switches over enums can point out an
    // enumerator that has no case here.
    switch (error) {
    case Port::DeviceNotFoundError:
        return QCoreApplication::translate("serial::Reasons", "设备不存在");
    case Port::PermissionError:
        return QCoreApplication::translate("serial::Reasons", "没有权限，或设备已被占用");
    case Port::OpenError:
        return QCoreApplication::translate("serial::Reasons", "设备已经打开");
    case Port::WriteError:
        return QCoreApplication::translate("serial::Reasons", "写入失败");
    case Port::ReadError:
        return QCoreApplication::translate("serial::Reasons", "读取失败");
    case Port::ResourceError:
        return QCoreApplication::translate("serial::Reasons", "设备不可用（可能已拔出）");
    case Port::UnsupportedOperationError:
        return QCoreApplication::translate("serial::Reasons", "设备不支持此操作");
    case Port::TimeoutError:
        return QCoreApplication::translate("serial::Reasons", "超时");
    case Port::NotOpenError:
        return QCoreApplication::translate("serial::Reasons", "串口未打开");
    // These say nothing about the cause, so they leave the switch for the general words below.
    case Port::NoError:
    case Port::UnknownError:
        break;
    }
    return QCoreApplication::translate("serial::Reasons", "系统错误");
}

} // namespace

QString systemReason(Port::SerialPortError error, const QString &systemText)
{
    // Recognised words win over the error class, being more exact: a PermissionError whose text is
    // that of EBUSY reads as a busy device, not as missing permission.
    if (const auto known = knownReason(systemText))
        return *known;
    if (systemText.isEmpty())
        return kindText(error);
    // Both values go into one arg() call, so a "%1" or "%2" inside the system's text is left as it
    // is instead of being replaced.
    return QCoreApplication::translate("serial::Reasons", "%1（%2）")
        .arg(kindText(error), systemText);
}

QString systemReason(const QString &systemText)
{
    return knownReason(systemText).value_or(systemText);
}

QString systemReason(const files::Failure &failure)
{
    // Only Kind::System reads failure.error; the other kinds are told by what they are.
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
    return systemReason(files::sys::errorText(failure.error));
}

} // namespace serial
