// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcpframe.h"

#include "crc.h"
#include "rtubytes.h"

namespace modbus {

namespace {

// A request's PDU: function and four bytes of data, after the unit id.
constexpr int kRequestLength = 1 + 5;

} // namespace

QByteArray tcpRequest(const RequestFrame &request, std::uint16_t transaction)
{
    QByteArray bytes;
    bytes.reserve(TcpHeaderLength + kRequestLength);
    appendWord(bytes, transaction);
    appendWord(bytes, 0);
    appendWord(bytes, kRequestLength);
    bytes.append(frameBytes(request).first(kRequestLength));
    return bytes;
}

ReplyCheck checkTcpReply(const RequestFrame &request, std::uint16_t transaction,
                         QByteArrayView reply, StationMatch match)
{
    ReplyCheck check;
    if (reply.size() >= 4 && wordAt(reply, 2) != 0) {
        check.verdict = ReplyVerdict::BadHeader;
        return check;
    }
    if (reply.size() < TcpHeaderLength)
        return check;
    const int length = wordAt(reply, 4);
    if (length < 2 || length > TcpLongestLength) {
        check.verdict = ReplyVerdict::BadHeader;
        return check;
    }
    const qsizetype whole = TcpHeaderLength + length;
    if (reply.size() < whole)
        return check;
    check.frameLength = whole;
    if (wordAt(reply, 0) != transaction) {
        check.verdict = ReplyVerdict::WrongTransaction;
        return check;
    }
    // The unit id and the PDU are an RTU frame without its CRC: sealed, the RTU rules judge them.
    const QByteArray frame = sealed(reply.sliced(TcpHeaderLength, length).toByteArray());
    ReplyCheck rtu = checkReply(request, frame, match);
    if (rtu.verdict == ReplyVerdict::WrongFunction)
        return {rtu.verdict, whole, rtu.station, rtu.function};
    // A length that tells more or less than the PDU does of itself: where would the next frame
    // begin?
    if (rtu.frameLength != frame.size()) {
        check.verdict = ReplyVerdict::BadHeader;
        check.station = rtu.station;
        check.function = rtu.function;
        return check;
    }
    rtu.frameLength = whole;
    if (rtu.verdict == ReplyVerdict::Good && reply.size() > whole)
        rtu.verdict = ReplyVerdict::Oversized;
    return rtu;
}

} // namespace modbus
