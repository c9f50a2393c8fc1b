// SPDX-License-Identifier: GPL-3.0-or-later
#include "replycheck.h"

#include "crc.h"
#include "framelength.h"
#include "linetiming.h"
#include "rtubytes.h"

#include <algorithm>

namespace modbus {

namespace {

// Expects a frame of exactly the length replyLength() gave, with its CRC, station and function
// already checked. That is why six bytes are enough for the echo: with those equal and a valid
// CRC, the last two are equal as well.
ReplyCheck contentCheck(const RequestFrame &request, QByteArrayView frame, ReplyCheck check)
{
    const QByteArrayView sent = frameBytes(request);
    if (check.function & ExceptionFlag) {
        check.exceptionCode = byteAt(frame, 2);
        check.verdict = ReplyVerdict::Exception;
    } else if (isSingleWrite(check.function)) {
        // The normal reply to a single write is its echo.
        check.verdict = std::equal(sent.begin(), sent.begin() + 6, frame.begin())
                            ? ReplyVerdict::Good
                            : ReplyVerdict::NotEcho;
    } else {
        const int asked = wordAt(sent, 4);
        // Zero marks the functions that read single bits. Ten coils then need (10 + 7) / 8 = 2
        // bytes, ten registers 20.
        const int bytesPerItem = check.function <= 2 ? 0 : 2;
        // Coils and inputs come eight to a byte, registers two bytes each.
        const int expected = bytesPerItem ? asked * bytesPerItem : (asked + 7) / 8;
        // The comparison is made in int, so a request for 128 registers, 256 bytes, matches no
        // one-byte count instead of wrapping to 0.
        check.verdict =
            byteAt(frame, 2) == expected ? ReplyVerdict::Good : ReplyVerdict::WrongLength;
    }
    return check;
}

} // namespace

qsizetype normalReplyLength(const RequestFrame &request)
{
    // A read's reply: station, function, byte count, two bytes a register, CRC. Anything else
    // the sensor speaks is answered with the echo.
    if (request[1] == ReadHoldingRegisters)
        return 5 + 2 * wordAt(frameBytes(request), 4);
    return qsizetype(request.size());
}

std::chrono::microseconds wireTime(const RequestFrame &request, int baud)
{
    return characterTime(baud) * (qsizetype(request.size()) + normalReplyLength(request));
}

std::chrono::microseconds exchangeLineTime(const RequestFrame &request, int baud)
{
    return wireTime(request, baud) + silentInterval(baud);
}

std::chrono::milliseconds replyTimeout(const RequestFrame &request, int baud)
{
    // Reading 2 registers at 9600 baud takes 8 + 9 = 17 characters of 1041 us, 17697 us, and 3643
    // us of silence. The 21340 us round up to 22 ms, and the margin makes 122 ms.
    return std::chrono::ceil<std::chrono::milliseconds>(exchangeLineTime(request, baud)) +
           AnswerMargin;
}

ReplyCheck checkReply(const RequestFrame &request, QByteArrayView reply, StationMatch match)
{
    ReplyCheck check;
    // A returned check that was given no verdict keeps its default, Short.
    if (reply.size() < 2)
        return check;
    check.station = byteAt(reply, 0);
    check.function = byteAt(reply, 1);
    const std::uint8_t asked = request[1];
    const auto length = replyLength(reply);
    // This has to come before the length test: an unknown function has no length either and would
    // pass for a reply still short of bytes.
    if (!knownFunction(check.function)) {
        check.verdict = ReplyVerdict::WrongFunction;
        return check;
    }
    if (!length || reply.size() < *length)
        return check;
    check.frameLength = *length;

    // Only the announced frame is judged, so surplus bytes after it cannot spoil the CRC.
    const QByteArrayView frame = reply.first(*length);
    if (!crcValid(frame)) {
        check.receivedCrc = carriedCrc(frame);
        check.computedCrc = crc16(frame.first(*length - 2));
        check.verdict = ReplyVerdict::CrcError;
        return check;
    }
    if (match == StationMatch::Same && check.station != request[0]) {
        check.verdict = ReplyVerdict::WrongStation;
        return check;
    }
    // The flag is masked off so that 0x83 still answers a request with function 3.
    if ((check.function & ~ExceptionFlag) != asked) {
        check.verdict = ReplyVerdict::WrongFunction;
        return check;
    }
    check = contentCheck(request, frame, check);
    // Surplus bytes change only a good verdict; an exception or a content error is reported as
    // such even when more bytes follow.
    if (check.verdict == ReplyVerdict::Good && reply.size() > *length)
        check.verdict = ReplyVerdict::Oversized;
    return check;
}

} // namespace modbus
