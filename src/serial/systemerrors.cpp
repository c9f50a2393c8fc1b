// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemerrors.h"

#include "files/system.h"

#include <QCoreApplication>
#include <cerrno>
#include <utility>

namespace serial {

namespace {

// The system errors a serial line and a file meet.
const std::pair<int, const char *> kErrors[] = {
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
#ifdef EDQUOT
    {EDQUOT, QT_TRANSLATE_NOOP("serial::Reasons", "超出磁盘配额")},
#endif
    {EROFS, QT_TRANSLATE_NOOP("serial::Reasons", "只读文件系统")},
    {EISDIR, QT_TRANSLATE_NOOP("serial::Reasons", "这是文件夹")},
    {ENOTDIR, QT_TRANSLATE_NOOP("serial::Reasons", "路径中有一部分不是文件夹")},
};

} // namespace

// Works from the words alone: each code in the table is turned into the system's wording at the
// time of the call and compared whole with the text. A text with anything added around those words
// does not match.
std::optional<QString> knownReason(const QString &systemText)
{
    // The first row whose words match decides, so rows that the system words alike would all get
    // the Chinese of the earliest.
    for (const auto &[code, chinese] : kErrors)
        if (systemText == files::sys::errorText(code))
            return QCoreApplication::translate("serial::Reasons", chinese);
    // Words outside the C library table go to the platform's list. Where that has nothing either,
    // the empty optional makes systemReason() fall back on the system's own words.
    return systemOwnReason(systemText);
}

} // namespace serial
