// SPDX-License-Identifier: GPL-3.0-or-later
// The master's check of a Modbus TCP reply against its request: whatever a device server sends,
// the verdict must hold what it claims, a frame it sets aside must lie within the bytes, and the
// texts and the row a failure or an answer makes must be built without reading past them.
//
// Input layout, front to back: the request's six bytes before its CRC; the transaction id, two
// bytes; a byte whose low bit lets any station answer; then the reply's bytes until the input
// ends.
#include "bytereader.h"
#include "check.h"
#include "outcometold.h"

#include "modbus/rtubytes.h"
#include "modbus/tcpframe.h"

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
    const auto transaction = std::uint16_t(input.byte() << 8 | input.byte());
    const StationMatch match = input.byte() & 1 ? StationMatch::Any : StationMatch::Same;
    const QByteArray reply = input.bytes(input.remaining());

    const ReplyCheck check = checkTcpReply(frame, transaction, reply, match);
    require(check.frameLength <= reply.size(), "a frame within the bytes");
    switch (check.verdict) {
    case ReplyVerdict::Short:
        require(check.frameLength == 0, "a short reply has no whole frame");
        break;
    case ReplyVerdict::CrcError:
        require(false, "Modbus TCP has no CRC");
        break;
    case ReplyVerdict::WrongTransaction:
        require(check.frameLength > TcpHeaderLength && wordAt(reply, 0) != transaction,
                "a whole frame of another transaction");
        break;
    case ReplyVerdict::Good:
        require(check.frameLength == reply.size(), "a good reply is whole");
        require(wordAt(reply, 0) == transaction && wordAt(reply, 2) == 0, "its own header");
        require(match == StationMatch::Any || check.station == frame[0], "from the station asked");
        require(check.function == frame[1], "for the function asked");
        break;
    default:
        break;
    }

    Outcome outcome;
    outcome.check = check;
    outcome.bytes = reply;
    outcome.headerLength = TcpHeaderLength;
    outcome.attempts = 1;
    requireOutcomeTold({frame, 0, std::chrono::milliseconds(100), match}, outcome,
                       QStringLiteral("modbus-tcp://gw"));
    return 0;
}
