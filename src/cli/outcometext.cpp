// SPDX-License-Identifier: GPL-3.0-or-later
#include "outcometext.h"

#include "meaning/exceptions.h"
#include "modbus/hextext.h"
#include "modbus/rtubytes.h"
#include "textout.h"

namespace cli {

using master::Outcome;
using master::Request;
using modbus::frameBytes;
using modbus::hexText;
using modbus::ReplyVerdict;

namespace {

// Turns the outcome of a request into a sentence for people, a word for a row and an exit status
// for scripts. failureText and statusWord test the same conditions in the same order: first what
// befell the exchange as a whole, such as a lost line or a collision, then the verdict on the
// reply's bytes. Keep the two in step, or a row and its message will name different causes.
// exitStatusOf reduces the same outcome to four statuses, and timeoutText words the case where too
// little or nothing arrived.
QString timeoutText(const Request &request, const Outcome &o)
{
    const QString attempts =
        o.attempts > 1 ? QStringLiteral(" (%1 attempts)").arg(o.attempts) : QString();
    const QString arrived =
        o.bytes.isEmpty()
            ? QString()
            : QStringLiteral("; %1 byte(s) arrived: %2").arg(o.bytes.size()).arg(hexText(o.bytes));
    // A request that accepts any station has no single sensor to name, so the address in its frame
    // is not shown.
    const QString to = request.station == modbus::StationMatch::Any
                           ? QStringLiteral("any sensor")
                           : QStringLiteral("station %1").arg(request.frame[0]);
    return QStringLiteral("no reply from %1 within %2 ms%3%4. Is the sensor powered and wired, "
                          "and are the station and the baud rate right? (hv7140k scan finds "
                          "them)")
        .arg(to)
        .arg(o.timeout.count())
        .arg(attempts, arrived);
}

} // namespace

QString echoText()
{
    return QStringLiteral("the line echoes what is sent: local echo of the adapter?");
}

// The first condition that holds decides the text, so a verdict is only looked at when none of the
// earlier ones applies. A good reply gives an empty string.
QString failureText(const Request &request, const Outcome &o)
{
    if (!o.lineLost.isEmpty())
        return QStringLiteral("the line failed: ") + o.lineLost;
    if (o.interrupted)
        return QStringLiteral("stopped before a reply came");
    if (o.collision)
        return QStringLiteral("more than one sensor answered (%1): two sensors may share the "
                              "address")
            .arg(hexText(o.bytes));
    if (o.late)
        return QStringLiteral("a reply came %1 ms after the time-out of %2 ms: raise --timeout")
            .arg(std::chrono::ceil<std::chrono::milliseconds>(*o.late).count())
            .arg(o.timeout.count());
    // Only an echo with nothing after it ends here; if other bytes followed, they are judged by
    // the verdict below.
    if (o.echoed && o.bytes.isEmpty())
        return echoText() + QStringLiteral(" Nothing else came within %1 ms: no sensor answered")
                                .arg(o.timeout.count());
    const modbus::ReplyCheck &c = o.check;
    const QString reply = hexText(o.bytes);
    switch (c.verdict) {
    // Covers both silence and a fragment; timeoutText adds the bytes only when some arrived.
    case ReplyVerdict::Short:
        return timeoutText(request, o);
    case ReplyVerdict::CrcError:
        return QStringLiteral("a reply with a bad CRC: received %1, computed %2 (%3). Noise on the "
                              "line: check the wiring, its shield and the terminating resistor")
            .arg(modbus::crcText(c.receivedCrc), modbus::crcText(c.computedCrc), reply);
    case ReplyVerdict::WrongStation:
        // frame[0] is the station addressed, the first byte of a Modbus RTU request, while
        // c.station is the one the reply names.
        return QStringLiteral("a reply from station %1 to a request for station %2 (%3): does "
                              "another device on the line answer for it?")
            .arg(c.station)
            .arg(request.frame[0])
            .arg(reply);
    case ReplyVerdict::WrongFunction:
        return QStringLiteral("a reply for function %1 to a request of function %2 (%3)")
            .arg(c.function & ~modbus::ExceptionFlag)
            .arg(request.frame[1])
            .arg(reply);
    case ReplyVerdict::Exception:
        return QStringLiteral("the sensor refused the request: %1")
            .arg(meaning::exceptionText(c.exceptionCode));
    case ReplyVerdict::WrongLength:
        return QStringLiteral("a reply of another length than the %1 register(s) asked for (%2)")
            .arg(modbus::wordAt(frameBytes(request.frame), 4))
            .arg(reply);
    case ReplyVerdict::NotEcho:
        return QStringLiteral("the sensor's echo differs from the request: sent %1, echoed %2")
            .arg(hexText(frameBytes(request.frame)), reply);
    case ReplyVerdict::Oversized:
        return QStringLiteral("stray bytes after the reply (%1)").arg(reply);
    case ReplyVerdict::BadHeader:
        return QStringLiteral("a reply that is no Modbus TCP frame, its header of another "
                              "protocol or its length not that of what it carries (%1): is this "
                              "the device server's Modbus TCP port? A port that carries the RTU "
                              "frames as they are is tcp://")
            .arg(reply);
    case ReplyVerdict::WrongTransaction:
        return QStringLiteral("a reply to another request: its transaction id is not this "
                              "request's (%1)")
            .arg(reply);
    case ReplyVerdict::Good:
        break;
    }
    return QString();
}

// The words are fixed values for programs that read the rows, so changing one changes the output
// format.
QString statusWord(const Outcome &o)
{
    if (!o.lineLost.isEmpty())
        return QStringLiteral("line-lost");
    if (o.interrupted)
        return QStringLiteral("interrupted");
    if (o.collision)
        return QStringLiteral("collision");
    if (o.late)
        return QStringLiteral("late");
    if (o.echoed && o.bytes.isEmpty())
        return QStringLiteral("echo");
    switch (o.check.verdict) {
    case ReplyVerdict::Short:
        return QStringLiteral("timeout");
    case ReplyVerdict::CrcError:
        return QStringLiteral("crc");
    case ReplyVerdict::WrongStation:
        return QStringLiteral("wrong-station");
    case ReplyVerdict::WrongFunction:
        return QStringLiteral("wrong-function");
    case ReplyVerdict::Exception: {
        const QString word = meaning::exceptionWord(o.check.exceptionCode);
        // A code without a word of its own is shown in decimal: code 17 gives "exception-17".
        return word.isEmpty() ? QStringLiteral("exception-%1").arg(o.check.exceptionCode) : word;
    }
    case ReplyVerdict::WrongLength:
        return QStringLiteral("wrong-length");
    case ReplyVerdict::NotEcho:
        return QStringLiteral("not-echo");
    case ReplyVerdict::Oversized:
        return QStringLiteral("oversized");
    case ReplyVerdict::BadHeader:
        return QStringLiteral("bad-header");
    case ReplyVerdict::WrongTransaction:
        return QStringLiteral("wrong-transaction");
    case ReplyVerdict::Good:
        break;
    }
    return QStringLiteral("ok");
}

// The lost line is tested first, so it gives LineFailed whatever the reply looked like. Of the
// outcomes that answered() turns down, only an exception is Refused; a time-out and a bad CRC
// alike end as NoReply.
ExitStatus exitStatusOf(const Outcome &o)
{
    if (!o.lineLost.isEmpty())
        return LineFailed;
    if (o.answered())
        return Success;
    return o.check.verdict == ReplyVerdict::Exception ? Refused : NoReply;
}

} // namespace cli
