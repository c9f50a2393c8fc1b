// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemerrors.h"

#include "comport.h"

#include <QCoreApplication>
#include <array>
#include <utility>

namespace serial {

namespace {

// The Windows errors a serial line and a file meet.
const std::array<std::pair<DWORD, const char *>, 14> kErrors = {{
    {ERROR_FILE_NOT_FOUND, QT_TRANSLATE_NOOP("serial::Reasons", "文件或设备不存在")},
    {ERROR_PATH_NOT_FOUND, QT_TRANSLATE_NOOP("serial::Reasons", "文件或设备不存在")},
    {ERROR_DEVICE_NOT_CONNECTED, QT_TRANSLATE_NOOP("serial::Reasons", "设备不存在或未连接")},
    {ERROR_GEN_FAILURE, QT_TRANSLATE_NOOP("serial::Reasons", "输入输出错误（设备可能已断开）")},
    {ERROR_ACCESS_DENIED, QT_TRANSLATE_NOOP("serial::Reasons", "没有权限")},
    {ERROR_SHARING_VIOLATION, QT_TRANSLATE_NOOP("serial::Reasons", "设备正忙")},
    {ERROR_INVALID_PARAMETER, QT_TRANSLATE_NOOP("serial::Reasons", "参数无效（设备不支持此设置）")},
    {ERROR_INVALID_FUNCTION, QT_TRANSLATE_NOOP("serial::Reasons", "不是串口设备")},
    {ERROR_INVALID_HANDLE, QT_TRANSLATE_NOOP("serial::Reasons", "设备已关闭")},
    {ERROR_DISK_FULL, QT_TRANSLATE_NOOP("serial::Reasons", "磁盘空间不足")},
    {ERROR_HANDLE_DISK_FULL, QT_TRANSLATE_NOOP("serial::Reasons", "磁盘空间不足")},
    {ERROR_FILE_TOO_LARGE, QT_TRANSLATE_NOOP("serial::Reasons", "文件过大")},
    {ERROR_WRITE_PROTECT, QT_TRANSLATE_NOOP("serial::Reasons", "只读文件系统")},
    {ERROR_DIRECTORY, QT_TRANSLATE_NOOP("serial::Reasons", "路径中有一部分不是文件夹")},
}};

} // namespace

// The last stage of knownReason(), reached only when no C library error had these words. The
// comparison is exact, against the wording Windows gives for each code at the time of the call.
std::optional<QString> systemOwnReason(const QString &systemText)
{
    // Different codes may lead to one Chinese text: ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL are
    // worded separately by the system, so each needs its own row to be found by its words.
    for (const auto &[code, chinese] : kErrors)
        if (systemText == systemErrorText(code))
            return QCoreApplication::translate("serial::Reasons", chinese);
    // Not a failure: callers take the empty optional as leave to show the system's text as it
    // came.
    return std::nullopt;
}

} // namespace serial
