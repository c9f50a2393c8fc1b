// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "request.h"

#include <QByteArrayView>
#include <chrono>
#include <cstdint>

namespace modbus {

// What the bytes that came back are, held against the request they answer. A frame must be
// whole before its CRC counts, and its CRC must hold before its station, function and content
// count; only a function whose frames are not known is refused at once, as no length tells
// where its frame would end.
enum class ReplyVerdict
{
    Short,         // fewer bytes than the frame they begin (none at all included)
    CrcError,      // a whole frame whose CRC does not match its bytes
    WrongStation,  // a whole frame with a good CRC, from another station
    WrongFunction, // for another function, or one whose frames are not known
    Exception,     // the exception reply to the request
    WrongLength,   // a read reply with another number of registers than asked for
    NotEcho,       // a write reply that is not the echo of the request
    Oversized,     // a good reply, and more bytes after it
    // Modbus TCP only:
    BadHeader,        // a header of another protocol, or a length the PDU belies
    WrongTransaction, // a whole frame of another transaction
    Good
};

struct ReplyCheck
{
    ReplyVerdict verdict = ReplyVerdict::Short;
    qsizetype frameLength = 0;      // of the frame the bytes begin with, once it is known
    std::uint8_t station = 0;       // as received, once it is in
    std::uint8_t function = 0;      // as received, exception flag included
    std::uint8_t exceptionCode = 0; // Exception
    std::uint16_t receivedCrc = 0;  // CrcError: the last two bytes, low-order byte first
    std::uint16_t computedCrc = 0;  // and the CRC of the bytes before them
};

// A read sent to the sensor's query station is answered from the sensor's own address.
enum class StationMatch
{
    Same,
    Any
};

ReplyCheck checkReply(const RequestFrame &request, QByteArrayView reply,
                      StationMatch match = StationMatch::Same);

// The length of the normal reply to a request.
qsizetype normalReplyLength(const RequestFrame &request);

// How long the request and its normal reply take on the line at the baud rate, character after
// character: a reply that is complete sooner after the request left is not its reply.
std::chrono::microseconds wireTime(const RequestFrame &request, int baud);

// The wire time with the silence that ends the reply: the least a master waits, before any margin
// for the slave.
std::chrono::microseconds exchangeLineTime(const RequestFrame &request, int baud);

// The sensor's turnaround, a USB adapter's latency timer and the computer's scheduling, beyond
// the time the bytes take on the line.
inline constexpr std::chrono::milliseconds AnswerMargin{100};

// How long a master waits for the reply to a request: its line time and the answer margin,
// rounded up to whole milliseconds. Every program that times replies does so by this rule.
std::chrono::milliseconds replyTimeout(const RequestFrame &request, int baud);

} // namespace modbus
