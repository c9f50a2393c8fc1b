// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/replycheck.h"

#include <QString>
#include <cstdint>

namespace diagnostics {

// What became of an exchange, and so of each of its rows; line events have verdicts of their own.
enum class Verdict : std::uint8_t
{
    Pending, // the request still awaits its reply
    Good,
    CrcError,
    Exception,
    TimeOut, // nothing came before the next request or within the time-out
    WrongStation,
    WrongFunction,
    Short,
    Oversized,
    WrongLength, // a read reply with another number of registers
    EchoMismatch,
    Unexpected, // bytes that no request awaited: a reply after its time-out, or surplus
    LineError,
    DeviceLost,
    Stall, // the program held up its event loop: no fault of the line
    PortOpened,
    PortClosed,
    OpenRefused,
    SendRefused // a request not sent: the port was closed or refused it
};
inline constexpr int VerdictCount = int(Verdict::SendRefused) + 1;

QString verdictName(Verdict verdict);
Verdict verdictOf(modbus::ReplyVerdict verdict);

// Counted as a failure and shown in red.
constexpr bool isFailure(Verdict verdict)
{
    return verdict != Verdict::Pending && verdict != Verdict::Good && verdict != Verdict::Stall &&
           verdict != Verdict::PortOpened && verdict != Verdict::PortClosed;
}

} // namespace diagnostics
