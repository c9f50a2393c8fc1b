#pragma once

#include "modbus/latencystats.h"
#include "trafficring.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

namespace operations {
class Exchange;
}

namespace serial {
class SerialLine;
}

namespace diagnostics {

// An exchange once its verdict is known.
struct ClosedExchange
{
    qint64 nsecs; // when the verdict fell, on the log's clock
    modbus::RequestFrame request;
    QByteArray reply; // every byte judged
    Verdict verdict;
};

// Since the start: the exchanges, each verdict (line events and unexpected bytes included) and
// the latencies of the exchanges that got a reply.
struct TrafficCounts
{
    qint64 exchanges = 0;
    std::array<qint64, VerdictCount> verdicts{};
    modbus::LatencyStats latency;

    qint64 of(Verdict verdict) const { return verdicts[std::size_t(verdict)]; }
};

// Every request, every receive event and every line event as a row, and each exchange judged: a
// request opens an exchange; it closes with a verdict on all the bytes received for it once the
// whole reply is in, when the time-out runs out, or when the next request goes out.
//
// The time-out timer runs while requests come and stops at its first expiry with no request
// awaiting a reply: a request starts it only when it is not running, and an expiry before the
// awaited request's deadline starts it again for the rest. Starting and stopping it for every
// exchange would cost more than the rest of the logging.
class TrafficLog : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype DefaultCapacity = 100'000;
    // Told of every exchange as its verdict falls; called rather than signalled, as it comes with
    // every reply.
    using ClosedHandler = std::function<void(const ClosedExchange &exchange)>;

    TrafficLog(operations::Exchange &exchange, serial::SerialLine &line, ClosedHandler closed,
               qsizetype capacity = DefaultCapacity, QObject *parent = nullptr);

    const TrafficRing &rows() const { return m_rows; }
    const TrafficCounts &counts() const { return m_counts; }
    // A time on the log's clock as milliseconds since the epoch.
    qint64 wallMsecs(qint64 nsecs) const { return m_startMsecs + nsecs / 1'000'000; }
    bool awaitsReply() const { return m_open.has_value(); }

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
        QByteArray taken; // what the window took for it so far
        qint64 lastTakenNsecs = -1;
    };

    void requestSent(const modbus::RequestFrame &frame);
    void received(const QByteArray &bytes);
    void lineEvent(Verdict verdict, const QString &reason);
    void timeOut();
    void closeWith(QByteArray judged, const modbus::ReplyCheck &check, qint64 at);
    qint64 now() const { return m_clock.nsecsElapsed(); }
    TrafficRow &append(qint64 at, Direction direction, const QByteArray &bytes);
    void announce(qint64 first);
    void armDeadline(qint64 at, qint64 dueNsecs);

    serial::SerialLine &m_line;
    ClosedHandler m_closed;
    TrafficRing m_rows;
    TrafficCounts m_counts;
    std::optional<OpenExchange> m_open;
    QTimer m_deadline;
    qint64 m_timerDueNsecs = 0;
    QElapsedTimer m_clock;
    qint64 m_startMsecs;
    int m_viewers = 0;
};

} // namespace diagnostics
