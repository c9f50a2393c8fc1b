// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replycheck.h"
#include "request.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace modbus {

// Modbus TCP carries the frame of a request or a reply without its CRC, after a header of its
// own (MBAP): a transaction id the reply repeats, the protocol id 0, the length of what follows
// and the unit id, which a device server takes for the station on its serial line. TCP keeps the
// bytes whole, so there is no CRC; the length stands in for the silence that ends an RTU frame.

// The header before the unit id: what a reply has in front of the bytes an RTU reply begins with.
inline constexpr qsizetype TcpHeaderLength = 6;
// The most the length may count: the unit id and the longest PDU, 253 bytes.
inline constexpr int TcpLongestLength = 254;

// The request as it goes over Modbus TCP: its station as the unit id, its function and data.
QByteArray tcpRequest(const RequestFrame &request, std::uint16_t transaction);

// The bytes that came back over Modbus TCP, held against the request of that transaction, with
// the verdicts of an RTU reply; frameLength counts the header. A header whose protocol is not
// Modbus or whose length disagrees with what the PDU says of its own is BadHeader; a whole frame
// of another transaction is WrongTransaction, to be set aside: it answers another request.
ReplyCheck checkTcpReply(const RequestFrame &request, std::uint16_t transaction,
                         QByteArrayView reply, StationMatch match = StationMatch::Same);

} // namespace modbus
