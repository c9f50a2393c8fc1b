// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/request.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

namespace operations {

// One thing that happened on the window's line, as LineTalk tells it: the one ordered account
// of the traffic that the window's fields and the diagnostics both follow. Every byte received is
// in exactly one Arrived event.
struct LineEvent
{
    using Clock = std::chrono::steady_clock;

    enum class Kind : std::uint8_t
    {
        Sent,        // a request left: request and baud
        Arrived,     // bytes came in: bytes, and taken when they made a receive event
        Discarded,   // input the window dropped untaken: bytes
        LineError,   // the line reported an error: reason
        DeviceLost,  // the device vanished and the line closed: reason
        PortOpened,  // reason: the port
        PortClosed,  // reason: the port
        OpenRefused, // the port did not open: reason
        SendRefused, // a request the line refused: request and reason
    };

    Kind kind = Kind::Sent;
    Clock::time_point at;
    modbus::RequestFrame request{};
    int baud = 0;
    QByteArray bytes;
    // Arrived: the receive event took this many bytes, those that waited and these.
    qsizetype taken = 0;
    QString reason;

    // Each kind with what it carries, stamped now.
    static LineEvent sent(const modbus::RequestFrame &request, int baud)
    {
        LineEvent event = now(Kind::Sent);
        event.request = request;
        event.baud = baud;
        return event;
    }
    static LineEvent arrived(const QByteArray &bytes, qsizetype taken)
    {
        LineEvent event = now(Kind::Arrived);
        event.bytes = bytes;
        event.taken = taken;
        return event;
    }
    static LineEvent discarded(const QByteArray &bytes)
    {
        LineEvent event = now(Kind::Discarded);
        event.bytes = bytes;
        return event;
    }
    static LineEvent withReason(Kind kind, const QString &reason)
    {
        LineEvent event = now(kind);
        event.reason = reason;
        return event;
    }

    static LineEvent refused(const modbus::RequestFrame &request, const QString &reason)
    {
        LineEvent event = withReason(Kind::SendRefused, reason);
        event.request = request;
        return event;
    }

private:
    static LineEvent now(Kind kind)
    {
        LineEvent event;
        event.kind = kind;
        event.at = Clock::now();
        return event;
    }
};

} // namespace operations
