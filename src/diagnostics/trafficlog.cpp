#include "trafficlog.h"

#include "modbus/framelength.h"
#include "operations/exchange.h"
#include "sensor/registermap.h"
#include "serial/serialline.h"

#include <QDateTime>
#include <QMetaMethod>
#include <cmath>

namespace diagnostics {

using modbus::LongestFrame;
using modbus::ReplyCheck;
using modbus::RequestFrame;
using modbus::StationMatch;
using operations::Exchange;
using serial::SerialLine;

namespace {

// Sensors answer within a few milliseconds; this leaves room for a slow one and a busy computer.
constexpr std::chrono::milliseconds kAnswerAllowance{100};

ReplyCheck judge(const RequestFrame &request, QByteArrayView reply)
{
    // Every sensor answers the address query with its own address.
    return modbus::checkReply(request, reply,
                              request[0] == sensor::QueryStation ? StationMatch::Any
                                                                 : StationMatch::Same);
}

} // namespace

TrafficLog::TrafficLog(Exchange &exchange, SerialLine &line, ClosedHandler closed,
                       qsizetype capacity, QObject *parent)
    : QObject(parent), m_line(line), m_closed(std::move(closed)), m_rows(capacity),
      m_startMsecs(QDateTime::currentMSecsSinceEpoch())
{
    m_clock.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &TrafficLog::timeOut);
    connect(&exchange, &Exchange::requestSent, this, &TrafficLog::requestSent);
    // Connected after the exchange's own receive handler, so this sees what it has done.
    connect(&line, &SerialLine::received, this, &TrafficLog::received);
    connect(&line, &SerialLine::lineError, this,
            [this](const QString &reason) { lineEvent(Verdict::LineError, reason); });
    connect(&line, &SerialLine::deviceLost, this,
            [this](const QString &reason) { lineEvent(Verdict::DeviceLost, reason); });
}

void TrafficLog::armDeadline(qint64 at, qint64 dueNsecs)
{
    m_timerDueNsecs = dueNsecs;
    m_deadline.start(int(std::ceil(double(dueNsecs - at) / 1e6)));
}

void TrafficLog::announce(qint64 first)
{
    // Views are there only while the window is; without one, the emit would cost as much as the
    // row did.
    if (m_viewers > 0)
        emit rowsChanged(first);
}

void TrafficLog::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TrafficLog::rowsChanged))
        ++m_viewers;
}

void TrafficLog::disconnectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TrafficLog::rowsChanged))
        --m_viewers;
}

TrafficRow &TrafficLog::append(qint64 at, Direction direction, const QByteArray &bytes)
{
    TrafficRow &row = m_rows.append();
    row.nsecs = at;
    row.direction = direction;
    row.bytes = bytes.size() > LongestFrame ? bytes.first(LongestFrame) : bytes;
    row.arrived = bytes.size();
    return row;
}

void TrafficLog::requestSent(const RequestFrame &frame)
{
    const qint64 at = now();
    // The rows of an exchange this request closes change their verdict too.
    const qint64 first = m_open ? m_open->requestSeq : m_rows.end();
    // Its bytes were discarded before this request went out: what was taken is all there is.
    if (m_open)
        closeWith(m_open->taken, judge(m_open->request, m_open->taken), at);
    append(at, Direction::Sent, {}).request = frame;
    const int timeOutMs =
        int(modbus::replyTimeout(frame, m_line.baudRate(), kAnswerAllowance).count());
    m_open = OpenExchange{m_rows.end() - 1, at, at + qint64(timeOutMs) * 1'000'000, frame, {}};
    // A timer set for an earlier, slower request would be late for this one.
    if (!m_deadline.isActive() || m_timerDueNsecs > m_open->deadlineNsecs)
        armDeadline(at, m_open->deadlineNsecs);
    announce(first);
}

void TrafficLog::received(const QByteArray &bytes)
{
    const qint64 at = now();
    const qint64 first = m_rows.end();
    TrafficRow &row = append(at, Direction::Received, bytes);
    if (!m_open) {
        row.verdict = Verdict::Unexpected;
        ++m_counts.verdicts[std::size_t(Verdict::Unexpected)];
        return announce(first);
    }
    row.request = m_open->request;
    row.sentNsecs = m_open->sentNsecs;
    // Mostly the whole reply at once: shared, not copied.
    m_open->taken = m_open->taken.isEmpty() ? bytes : m_open->taken + bytes;
    m_open->lastTakenNsecs = at;
    // A receive threshold below the reply's length (writes, the address query) gives the window
    // the reply's beginning; the rest is still to come.
    const qint64 requestSeq = m_open->requestSeq;
    const ReplyCheck check = judge(m_open->request, m_open->taken);
    if (check.verdict != modbus::ReplyVerdict::Short)
        closeWith(m_open->taken, check, at);
    announce(std::min(first, requestSeq));
}

void TrafficLog::timeOut()
{
    // Nothing awaits a reply: the timer rests until the next request.
    if (!m_open)
        return;
    const qint64 at = now();
    if (at < m_open->deadlineNsecs)
        return armDeadline(at, m_open->deadlineNsecs);
    const qint64 requestSeq = m_open->requestSeq;
    QByteArray judged = m_open->taken;
    if (const QByteArray waiting = m_line.waitingInput(); !waiting.isEmpty()) {
        append(at, Direction::LeftWaiting, waiting).request = m_open->request;
        judged += waiting;
    }
    closeWith(judged, judge(m_open->request, judged), at);
    announce(requestSeq);
}

void TrafficLog::lineEvent(Verdict verdict, const QString &reason)
{
    TrafficRow &row = append(now(), Direction::Line, reason.toUtf8());
    row.verdict = verdict;
    ++m_counts.verdicts[std::size_t(verdict)];
    announce(m_rows.end() - 1);
}

void TrafficLog::closeWith(QByteArray judged, const ReplyCheck &check, qint64 at)
{
    const OpenExchange open = std::move(*m_open);
    m_open.reset();
    const Verdict verdict = judged.isEmpty() ? Verdict::TimeOut : verdictOf(check.verdict);
    for (qint64 seq = std::max(open.requestSeq, m_rows.first()); seq < m_rows.end(); ++seq) {
        TrafficRow &row = m_rows.at(seq);
        if (row.direction == Direction::Line)
            continue;
        row.verdict = verdict;
        row.detail = {check.exceptionCode, check.receivedCrc, check.computedCrc};
    }
    ++m_counts.exchanges;
    ++m_counts.verdicts[std::size_t(verdict)];
    // Latency to the last byte the window took; none when it took none.
    if (open.lastTakenNsecs >= 0)
        m_counts.latency.add(open.lastTakenNsecs - open.sentNsecs);
    if (m_closed)
        m_closed({at, open.request, std::move(judged), verdict});
}

} // namespace diagnostics
