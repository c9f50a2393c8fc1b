// SPDX-License-Identifier: GPL-3.0-or-later
#include "verdict.h"

namespace diagnostics {

using modbus::ReplyVerdict;

// Gives each verdict its display text and turns what the reply check found into the verdict a log
// row carries. Neither switch has a default, so a compiler that warns of unhandled enumerators
// points here when one is added. The two functions share no state and need no order of calls.
QString verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Pending:
        return QStringLiteral("等待应答");
    case Verdict::Good:
        return QStringLiteral("正常");
    case Verdict::CrcError:
        return QStringLiteral("CRC错误");
    case Verdict::Exception:
        return QStringLiteral("异常应答");
    case Verdict::TimeOut:
        return QStringLiteral("超时");
    case Verdict::WrongStation:
        return QStringLiteral("站号不符");
    case Verdict::WrongFunction:
        return QStringLiteral("功能码不符");
    case Verdict::Short:
        return QStringLiteral("帧过短");
    case Verdict::Oversized:
        return QStringLiteral("帧过长");
    case Verdict::WrongLength:
        return QStringLiteral("字节数不符");
    case Verdict::EchoMismatch:
        return QStringLiteral("回显不符");
    case Verdict::Unexpected:
        return QStringLiteral("无请求的接收");
    case Verdict::LineError:
        return QStringLiteral("线路错误");
    case Verdict::DeviceLost:
        return QStringLiteral("设备断开");
    case Verdict::Stall:
        return QStringLiteral("程序停顿");
    case Verdict::PortOpened:
        return QStringLiteral("已打开");
    case Verdict::PortClosed:
        return QStringLiteral("已关闭");
    case Verdict::OpenRefused:
        return QStringLiteral("打开失败");
    case Verdict::SendRefused:
        return QStringLiteral("未发送");
    }
    // Reached only by a number cast from outside the enumeration, such as 19 or more; the result
    // is then a null string.
    return {};
}

// Pending, TimeOut, Unexpected, Stall and the line and port verdicts have no source here, so
// whoever logs them must choose them directly.
Verdict verdictOf(ReplyVerdict verdict)
{
    switch (verdict) {
    case ReplyVerdict::Good:
        return Verdict::Good;
    case ReplyVerdict::CrcError:
        return Verdict::CrcError;
    case ReplyVerdict::Exception:
        return Verdict::Exception;
    case ReplyVerdict::WrongStation:
        return Verdict::WrongStation;
    case ReplyVerdict::WrongFunction:
        return Verdict::WrongFunction;
    case ReplyVerdict::Short:
        return Verdict::Short;
    case ReplyVerdict::Oversized:
        return Verdict::Oversized;
    case ReplyVerdict::WrongLength:
        return Verdict::WrongLength;
    // Matched by name, not by number, so the two enumerations may differ in names and order.
    case ReplyVerdict::NotEcho:
        return Verdict::EchoMismatch;
    }
    return Verdict::Good;
}

} // namespace diagnostics
