#pragma once

#include "modbus/request.h"
#include "verdict.h"

#include <QByteArray>
#include <cstdint>

namespace diagnostics {

enum class Direction : std::uint8_t
{
    Sent,
    Received,
    // Bytes that never reached the receive threshold, found waiting when the time-out ran out:
    // the window never takes them.
    LeftWaiting,
    Line // an error of the line or its loss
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
    qint64 nsecs = 0;               // on the log's clock
    qint64 sentNsecs = -1;          // bytes an exchange took: when its request left
    modbus::RequestFrame request{}; // sent, or the one the bytes were judged against
    Direction direction = Direction::Sent;
    Verdict verdict = Verdict::Pending;
    VerdictDetail detail;
    // What arrived, up to the longest frame Modbus allows, so that a flood of noise cannot fill
    // the memory; a line event's reason in UTF-8.
    QByteArray bytes;
    qsizetype arrived = 0; // bytes that arrived, kept or not
};

} // namespace diagnostics
