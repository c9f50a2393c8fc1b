// SPDX-License-Identifier: GPL-3.0-or-later
// The master's check of a reply against its request: whatever comes back, the verdict must hold
// what it claims, and the texts and the row a failure or an answer makes must be built without
// reading past the bytes.
//
// Input layout, front to back: the request's six bytes before its CRC; a byte whose low bit
// lets any station answer (the address query); then the reply's bytes until the input ends.
#include "bytereader.h"
#include "check.h"
#include "outcometold.h"

#include "modbus/crc.h"
#include "modbus/replycheck.h"
#include "modbus/rtubytes.h"

#include <algorithm>

using namespace cli;
using namespace master;
using namespace modbus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ByteReader input(data, size);
    RequestHead head{};
    for (auto &b : head)
        b = input.byte();
    const RequestFrame frame = sealedFrame(head);
    const StationMatch match = input.byte() & 1 ? StationMatch::Any : StationMatch::Same;
    const QByteArray reply = input.bytes(input.remaining());

    const ReplyCheck check = checkReply(frame, reply, match);
    const QByteArrayView whole =
        QByteArrayView(reply).first(std::min(check.frameLength, reply.size()));
    switch (check.verdict) {
    case ReplyVerdict::Short:
        require(check.frameLength == 0, "a short reply has no whole frame");
        break;
    case ReplyVerdict::CrcError:
        require(check.frameLength >= 3 && check.frameLength <= reply.size(), "a whole frame");
        require(!crcValid(whole) && check.receivedCrc != check.computedCrc, "the CRCs differ");
        break;
    case ReplyVerdict::Good:
        require(check.frameLength == reply.size() && crcValid(whole), "a good reply is whole");
        require(match == StationMatch::Any || check.station == frame[0], "from the station asked");
        require(check.function == frame[1], "for the function asked");
        break;
    case ReplyVerdict::Oversized:
        require(check.frameLength < reply.size() && crcValid(whole), "a good frame, then more");
        break;
    case ReplyVerdict::WrongFunction:
        break;
    default:
        require(check.frameLength > 0 && crcValid(whole), "judged by a whole good frame");
    }

    Outcome outcome;
    outcome.check = check;
    outcome.bytes = reply;
    outcome.attempts = 1;
    requireOutcomeTold({frame, 0, std::chrono::milliseconds(100), match}, outcome,
                       QStringLiteral("/dev/ttyUSB0"));
    return 0;
}
