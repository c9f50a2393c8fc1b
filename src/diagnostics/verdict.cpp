// SPDX-License-Identifier: GPL-3.0-or-later
#include "verdict.h"

#include <QCoreApplication>

namespace diagnostics {

using modbus::ReplyVerdict;

// Turns verdicts into the text an operator reads, and turns the outcome of a reply check into the
// log's own wider set of verdicts. Neither function keeps state or calls the other. A checked
// reply passes through verdictOf first, and the Verdict it yields can then be named by verdictName
// like one the log set itself.
QString verdictName(Verdict verdict)
{
    // Each literal stands whole inside its translate call because Qt's lupdate collects texts from
    // the source. Context and text together are the lookup key: changing either loses an existing
    // translation, and the Chinese text itself is then returned.
    switch (verdict) {
    case Verdict::Pending:
        return QCoreApplication::translate("diagnostics::Verdicts", "等待应答");
    case Verdict::Good:
        return QCoreApplication::translate("diagnostics::Verdicts", "正常");
    case Verdict::CrcError:
        return QCoreApplication::translate("diagnostics::Verdicts", "CRC错误");
    case Verdict::Exception:
        return QCoreApplication::translate("diagnostics::Verdicts", "异常应答");
    case Verdict::TimeOut:
        return QCoreApplication::translate("diagnostics::Verdicts", "超时");
    case Verdict::WrongStation:
        return QCoreApplication::translate("diagnostics::Verdicts", "站号不符");
    case Verdict::WrongFunction:
        return QCoreApplication::translate("diagnostics::Verdicts", "功能码不符");
    case Verdict::Short:
        return QCoreApplication::translate("diagnostics::Verdicts", "帧过短");
    case Verdict::Oversized:
        return QCoreApplication::translate("diagnostics::Verdicts", "帧过长");
    case Verdict::WrongLength:
        return QCoreApplication::translate("diagnostics::Verdicts", "字节数不符");
    case Verdict::EchoMismatch:
        return QCoreApplication::translate("diagnostics::Verdicts", "回显不符");
    case Verdict::Unexpected:
        return QCoreApplication::translate("diagnostics::Verdicts", "无请求的接收");
    case Verdict::LineError:
        return QCoreApplication::translate("diagnostics::Verdicts", "线路错误");
    case Verdict::DeviceLost:
        return QCoreApplication::translate("diagnostics::Verdicts", "设备断开");
    case Verdict::Stall:
        return QCoreApplication::translate("diagnostics::Verdicts", "程序停顿");
    case Verdict::PortOpened:
        return QCoreApplication::translate("diagnostics::Verdicts", "已打开");
    case Verdict::PortClosed:
        return QCoreApplication::translate("diagnostics::Verdicts", "已关闭");
    case Verdict::OpenRefused:
        return QCoreApplication::translate("diagnostics::Verdicts", "打开失败");
    case Verdict::SendRefused:
        return QCoreApplication::translate("diagnostics::Verdicts", "未发送");
    }
    // Reached only by a value that is no enumerator: VerdictCount, 19, cast to Verdict would give
    // a null QString.
    return {};
}

// Maps case by case because the two enums are separate types whose numbers need not agree.
// Pending, TimeOut and the line and port events never result from here, since they don't describe
// a reply's content.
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
    case ReplyVerdict::NotEcho:
        return Verdict::EchoMismatch;
    // The window's lines carry RTU frames, which have neither.
    case ReplyVerdict::BadHeader:
    case ReplyVerdict::WrongTransaction:
        return Verdict::WrongFunction;
    }
    return Verdict::Good;
}

} // namespace diagnostics
