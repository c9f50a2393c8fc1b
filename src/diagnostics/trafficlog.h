// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/latencystats.h"
#include "modbus/replycheck.h"
#include "operations/lineevent.h"
#include "trafficring.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace operations {
class LineTalk;
}

namespace diagnostics {

Q_DECLARE_LOGGING_CATEGORY(lcDiagnostics)

// An exchange once its verdict is known.
struct ClosedExchange
{
    qint64 nsecs; // when the verdict fell, on the log's clock
    modbus::RequestFrame request;
    QByteArray reply; // every byte judged
    Verdict verdict;
};

// Since the start: the exchanges, each verdict (line events, unexpected bytes and pauses of the
// program included) and the latencies of the exchanges that got a reply.
struct TrafficCounts
{
    qint64 exchanges = 0;
    std::array<qint64, VerdictCount> verdicts{};
    modbus::LatencyStats latency;

    qint64 of(Verdict verdict) const { return verdicts[std::size_t(verdict)]; }
};

// Every request, every byte received, every line event and what the port did as rows, and each
// exchange judged, as the window's LineTalk tells them. A request opens an exchange; every byte
// belongs to the exchange awaiting a reply when it arrived, or to none, and is shown in exactly one
// row: when the window takes it, when the window drops it, or when its exchange closes with it
// still waiting. An exchange closes with a verdict on all its bytes once the whole reply is in, or
// when its time-out runs out.
//
// The window sends on every polling tick, answered or not. A request that goes out while the one
// before still awaits its reply does not end that one: bytes that come sooner than the line can
// carry the new request and its reply are the earlier one's, late.
//
// The time-out timer runs while requests come and rests at its first expiry with nothing due: a
// request starts it only when it is not running or would run past the request's deadline.
// Starting and stopping it for every exchange would cost more than the rest of the logging.
// A timer that fires later than a character time past its due time shows that the program held
// up its event loop; that pause is a row of its own.
class TrafficLog : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype DefaultCapacity = 100'000;
    // Told of every exchange as its verdict falls; called rather than signalled, as it comes with
    // every reply.
    using ClosedHandler = std::function<void(const ClosedExchange &exchange)>;

    TrafficLog(operations::LineTalk &lineTalk, ClosedHandler closed,
               qsizetype capacity = DefaultCapacity, QObject *parent = nullptr);

    const TrafficRing &rows() const { return m_rows; }
    const TrafficCounts &counts() const { return m_counts; }
    // A time on the log's clock as milliseconds since the epoch.
    qint64 wallMsecs(qint64 nsecs) const { return m_startMsecs + nsecs / 1'000'000; }
    bool awaitsReply() const { return m_newest || m_earlier; }

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

signals:
    // The rows from sequence number first on are new or have their verdict now; the oldest may
    // have gone to make room.
    void rowsChanged(qint64 first);

private:
    struct OpenExchange
    {
        qint64 requestSeq;
        qint64 sentNsecs;
        qint64 deadlineNsecs;
        modbus::RequestFrame request;
        QByteArray bytes; // every byte that arrived for it
        qint64 lastByteNsecs = -1;
        // Once the next request has left: until when bytes are still this one's.
        std::optional<qint64> claimEndNsecs;
    };
    // Bytes the window holds untaken, in the order they came, each piece with the exchange it
    // arrived for.
    struct Held
    {
        QByteArray bytes;
        qint64 exchange; // -1: none awaited them
        qint64 sentNsecs;
        modbus::RequestFrame request;
        bool late;
        bool shown;
    };

    void follow(const operations::LineEvent &event);
    void requestSent(const operations::LineEvent &event, qint64 at);
    void arrived(const operations::LineEvent &event, qint64 at);
    void lineEvent(Direction direction, Verdict verdict, const operations::LineEvent &event,
                   qint64 at);
    void announce();
    void timeOut();
    // Whether the timer is later than a character time: the program held up its event loop.
    bool overdue(qint64 at) const;
    void showStall(qint64 at);
    void closeDue(qint64 at);
    void close(std::optional<OpenExchange> &slot, const modbus::ReplyCheck &check, qint64 at);
    void showHeld(Direction direction, qint64 at, qint64 exchange = -2);
    TrafficRow &append(qint64 at, Direction direction, const QByteArray &bytes, qsizetype arrived);
    void count(Verdict verdict) { ++m_counts.verdicts[std::size_t(verdict)]; }
    void changed(qint64 seq) { m_firstChanged = std::min(m_firstChanged, seq); }
    void armDeadline(qint64 at);
    std::optional<qint64> nextDue() const;
    qint64 nsecs(operations::LineEvent::Clock::time_point t) const
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t - m_start).count();
    }

    ClosedHandler m_closed;
    TrafficRing m_rows;
    TrafficCounts m_counts;
    // The newest request's exchange, and the one before it while that still awaits its reply.
    std::optional<OpenExchange> m_newest;
    std::optional<OpenExchange> m_earlier;
    std::vector<Held> m_held;
    // When untaken bytes no request awaited are shown as they are.
    std::optional<qint64> m_strayDueNsecs;
    modbus::RequestFrame m_lastRequest{};
    int m_baud = 9600; // of the newest request
    QTimer m_deadline;
    qint64 m_timerDueNsecs = 0;
    bool m_stallShown = false;
    bool m_graceGiven = false;
    operations::LineEvent::Clock::time_point m_start;
    qint64 m_startMsecs;
    qint64 m_firstChanged = 0;
    int m_viewers = 0;
};

} // namespace diagnostics
