// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/request.h"
#include "verdict.h"

#include <QByteArray>
#include <cstdint>

namespace diagnostics {

enum class Direction : std::uint8_t
{
    Sent,
    Received, // bytes a receive event of the window took
    // Bytes the window dropped untaken: what waited when the next request went out or came after
    // a reply.
    Discarded,
    // Bytes that never reached the receive threshold, found waiting when their exchange closed:
    // the window has not taken them.
    LeftWaiting,
    Line,   // an error of the line or its loss
    Port,   // the port opened, closed or refused, or a request it refused
    Program // the program itself held up the event loop
};

// What a verdict names beyond itself: the exception code, or the CRC received and the one computed.
struct VerdictDetail
{
    std::uint8_t exceptionCode = 0;
    std::uint16_t receivedCrc = 0;
    std::uint16_t computedCrc = 0;
};

// One row of the traffic log: only what the line gave and when, so that logging stays cheap;
// its texts are made when they are shown.
struct TrafficRow
{
    qint64 nsecs = 0; // on the log's clock
    // Bytes an exchange took: when its request left. A pause of the program: when it began at
    // the latest.
    qint64 sentNsecs = -1;
    modbus::RequestFrame request{}; // sent, or the one the bytes were judged against
    qint64 exchange = -1;           // the sequence number of its exchange's request row
    Direction direction = Direction::Sent;
    Verdict verdict = Verdict::Pending;
    // Bytes of an exchange that arrived after the next request had left.
    bool late = false;
    VerdictDetail detail;
    // What arrived, up to the longest frame Modbus allows, so that a flood of noise cannot fill
    // the memory; a line or port event's text in UTF-8. It owns just these bytes.
    QByteArray bytes;
    qsizetype arrived = 0; // bytes that arrived, kept or not
};

} // namespace diagnostics
