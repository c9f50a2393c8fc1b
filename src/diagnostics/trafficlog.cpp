// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficlog.h"

#include "modbus/framelength.h"
#include "modbus/hextext.h"
#include "modbus/linetiming.h"
#include "operations/linetalk.h"
#include "sensor/registermap.h"

#include <QMetaMethod>
#include <algorithm>

namespace diagnostics {

Q_LOGGING_CATEGORY(lcDiagnostics, "hv.diagnostics", QtInfoMsg)

using modbus::ReplyCheck;
using modbus::ReplyVerdict;
using operations::LineEvent;

namespace {

// A USB adapter hands on what it received when its latency timer runs out, 16 ms by default:
// bytes that no request awaited are shown once the line has been quiet this long after them.
constexpr std::chrono::milliseconds kStrayPatience{20};
// A timer counts whole milliseconds: one that fires less than this late is on time.
constexpr qint64 kTimerGrain = 1'000'000;

qint64 nsecsOf(std::chrono::nanoseconds duration)
{
    return duration.count();
}

ReplyCheck judge(const modbus::RequestFrame &request, QByteArrayView reply)
{
    // Every sensor answers the address query with its own address.
    return modbus::checkReply(request, reply,
                              request[0] == sensor::QueryStation ? modbus::StationMatch::Any
                                                                 : modbus::StationMatch::Same);
}

} // namespace

TrafficLog::TrafficLog(operations::LineTalk &lineTalk, ClosedHandler closed, qsizetype capacity,
                       QObject *parent)
    : QObject(parent), m_closed(std::move(closed)), m_rows(capacity),
      m_start(LineEvent::Clock::now()), m_startMsecs(QDateTime::currentMSecsSinceEpoch())
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &TrafficLog::timeOut);
    connect(&lineTalk, &operations::LineTalk::lineEvent, this, &TrafficLog::follow);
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

void TrafficLog::follow(const LineEvent &event)
{
    const qint64 at = nsecs(event.at);
    m_firstChanged = m_rows.end();
    const bool held = m_deadline.isActive() && overdue(at);
    if (held)
        showStall(at);
    // Bytes read after the program stood still may have come in time: they count before anything
    // due is judged.
    if (!held || event.kind != LineEvent::Kind::Arrived)
        closeDue(at);
    switch (event.kind) {
    case LineEvent::Kind::Sent:
        requestSent(event, at);
        break;
    case LineEvent::Kind::Arrived:
        arrived(event, at);
        break;
    case LineEvent::Kind::Discarded:
        showHeld(Direction::Discarded, at);
        m_held.clear();
        break;
    case LineEvent::Kind::LineError:
        lineEvent(Direction::Line, Verdict::LineError, event, at);
        break;
    case LineEvent::Kind::DeviceLost:
        lineEvent(Direction::Line, Verdict::DeviceLost, event, at);
        break;
    case LineEvent::Kind::PortOpened:
        lineEvent(Direction::Port, Verdict::PortOpened, event, at);
        break;
    case LineEvent::Kind::PortClosed:
        lineEvent(Direction::Port, Verdict::PortClosed, event, at);
        break;
    case LineEvent::Kind::OpenRefused:
        lineEvent(Direction::Port, Verdict::OpenRefused, event, at);
        break;
    case LineEvent::Kind::SendRefused:
        lineEvent(Direction::Port, Verdict::SendRefused, event, at);
        break;
    }
    armDeadline(at);
    announce();
}

void TrafficLog::announce()
{
    // Views are there only while the window is; without one, the emit would cost as much as the
    // row did.
    if (m_viewers > 0 && m_firstChanged < m_rows.end())
        emit rowsChanged(m_firstChanged);
}

void TrafficLog::requestSent(const LineEvent &event, qint64 at)
{
    m_baud = event.baud;
    m_lastRequest = event.request;
    // The request before still awaits its reply: it keeps what comes sooner than the line can
    // carry this request and its reply.
    if (m_newest) {
        if (m_earlier)
            close(m_earlier, judge(m_earlier->request, m_earlier->bytes), at);
        m_newest->claimEndNsecs = at + nsecsOf(modbus::wireTime(event.request, event.baud));
        m_earlier = std::move(m_newest);
        m_newest.reset();
    }
    TrafficRow &row = append(at, Direction::Sent, {}, 0);
    row.request = event.request;
    row.exchange = m_rows.end() - 1;
    const qint64 timeOut = nsecsOf(modbus::replyTimeout(event.request, event.baud));
    m_newest = OpenExchange{row.exchange, at, at + timeOut, event.request, {}, -1, {}};
}

void TrafficLog::arrived(const LineEvent &event, qint64 at)
{
    // Whatever is still open when these bytes come awaits them: closeDue() has ended the rest.
    std::optional<OpenExchange> &owner = m_earlier ? m_earlier : m_newest;
    if (owner) {
        owner->bytes += event.bytes;
        owner->lastByteNsecs = at;
        m_held.push_back({event.bytes, owner->requestSeq, owner->sentNsecs, owner->request,
                          &owner == &m_earlier, false});
    } else {
        // With the last request, which they might answer, so that what they are can be told.
        m_held.push_back({event.bytes, -1, -1, m_lastRequest, false, false});
        if (event.taken == 0)
            m_strayDueNsecs = at + nsecsOf(modbus::silentInterval(m_baud) + kStrayPatience);
    }
    if (event.taken > 0) {
        showHeld(Direction::Received, at);
        m_held.clear();
    }
    if (owner) {
        const ReplyCheck check = judge(owner->request, owner->bytes);
        if (check.verdict != ReplyVerdict::Short)
            close(owner, check, at);
    }
}

void TrafficLog::lineEvent(Direction direction, Verdict verdict, const LineEvent &event, qint64 at)
{
    QByteArray text = event.reason.toUtf8();
    text.squeeze();
    // Of no exchange: the exchanges and their latencies are not touched.
    TrafficRow &row = append(at, direction, text, text.size());
    row.verdict = verdict;
    row.request = event.request;
    count(verdict);
}

void TrafficLog::timeOut()
{
    const qint64 at = nsecs(LineEvent::Clock::now());
    m_firstChanged = m_rows.end();
    const auto due = nextDue();
    if (overdue(at)) {
        showStall(at);
        if (due && *due <= at && !m_graceGiven) {
            // The program stood still past a time-out: bytes that came meanwhile wait unread.
            // The line gets one turn before anything is judged.
            const auto grace =
                std::chrono::ceil<std::chrono::milliseconds>(modbus::silentInterval(m_baud));
            m_graceGiven = true;
            m_timerDueNsecs = at + nsecsOf(grace);
            m_deadline.start(grace);
            return announce();
        }
    }
    closeDue(at);
    armDeadline(at);
    announce();
}

bool TrafficLog::overdue(qint64 at) const
{
    return at - m_timerDueNsecs > nsecsOf(modbus::characterTime(m_baud)) + kTimerGrain;
}

void TrafficLog::showStall(qint64 at)
{
    if (m_stallShown)
        return;
    m_stallShown = true;
    TrafficRow &row = append(at, Direction::Program, {}, 0);
    row.sentNsecs = m_timerDueNsecs;
    row.verdict = Verdict::Stall;
    count(Verdict::Stall);
    qCDebug(lcDiagnostics) << "the event loop was held up for at least"
                           << (at - m_timerDueNsecs) / 1'000'000 << "ms";
}

std::optional<qint64> TrafficLog::nextDue() const
{
    std::optional<qint64> due = m_strayDueNsecs;
    const auto earliest = [&due](qint64 t) { due = due ? std::min(*due, t) : t; };
    if (m_newest)
        earliest(m_newest->deadlineNsecs);
    if (m_earlier)
        earliest(std::min(m_earlier->deadlineNsecs, *m_earlier->claimEndNsecs));
    return due;
}

void TrafficLog::closeDue(qint64 at)
{
    if (m_earlier && at >= std::min(m_earlier->deadlineNsecs, *m_earlier->claimEndNsecs))
        close(m_earlier, judge(m_earlier->request, m_earlier->bytes), at);
    if (m_newest && at >= m_newest->deadlineNsecs)
        close(m_newest, judge(m_newest->request, m_newest->bytes), at);
    if (m_strayDueNsecs && at >= *m_strayDueNsecs) {
        showHeld(Direction::LeftWaiting, at, -1);
        m_strayDueNsecs.reset();
    }
}

void TrafficLog::armDeadline(qint64 at)
{
    const auto due = nextDue();
    // Nothing due: a timer still running finds nothing when it fires and rests.
    if (!due || (m_deadline.isActive() && m_timerDueNsecs <= *due))
        return;
    m_timerDueNsecs = *due;
    m_stallShown = false;
    m_graceGiven = false;
    m_deadline.start(int(std::max<qint64>(0, (*due - at + 999'999) / 1'000'000)));
}

void TrafficLog::close(std::optional<OpenExchange> &slot, const ReplyCheck &check, qint64 at)
{
    OpenExchange exchange = std::move(*slot);
    slot.reset();
    showHeld(Direction::LeftWaiting, at, exchange.requestSeq);
    const Verdict verdict = exchange.bytes.isEmpty() ? Verdict::TimeOut : verdictOf(check.verdict);
    for (qint64 seq = std::max(exchange.requestSeq, m_rows.first()); seq < m_rows.end(); ++seq) {
        TrafficRow &row = m_rows.at(seq);
        if (row.exchange != exchange.requestSeq)
            continue;
        row.verdict = verdict;
        row.detail = {check.exceptionCode, check.receivedCrc, check.computedCrc};
    }
    changed(exchange.requestSeq);
    ++m_counts.exchanges;
    count(verdict);
    // Latency to the last byte that came for it; none when nothing came.
    if (exchange.lastByteNsecs >= 0)
        m_counts.latency.add(exchange.lastByteNsecs - exchange.sentNsecs);
    qCDebug(lcDiagnostics) << verdictName(verdict)
                           << modbus::hexText(modbus::frameBytes(exchange.request)) << "->"
                           << modbus::hexText(exchange.bytes);
    if (m_closed)
        m_closed({at, exchange.request, std::move(exchange.bytes), verdict});
}

void TrafficLog::showHeld(Direction direction, qint64 at, qint64 exchange)
{
    // Pieces in a row that came for the same exchange make one row.
    for (std::size_t i = 0; i < m_held.size();) {
        const Held &first = m_held[i];
        std::size_t end = i + 1;
        while (end < m_held.size() && m_held[end].exchange == first.exchange &&
               m_held[end].late == first.late && m_held[end].shown == first.shown)
            ++end;
        if (first.shown || (exchange != -2 && first.exchange != exchange)) {
            i = end;
            continue;
        }
        qsizetype size = 0;
        for (std::size_t k = i; k < end; ++k)
            size += m_held[k].bytes.size();
        // Mostly one piece, its buffer shared; pieces joined get a buffer of just their bytes.
        QByteArray bytes = first.bytes;
        if (end - i > 1) {
            bytes = QByteArray();
            bytes.reserve(std::min(size, modbus::LongestFrame));
            for (std::size_t k = i; k < end && bytes.size() < modbus::LongestFrame; ++k)
                bytes += QByteArrayView(m_held[k].bytes)
                             .first(std::min(m_held[k].bytes.size(),
                                             modbus::LongestFrame - bytes.size()));
        }
        TrafficRow &row = append(at, direction, bytes, size);
        row.request = first.request;
        row.exchange = first.exchange;
        row.late = first.late;
        if (first.exchange >= 0) {
            row.sentNsecs = first.sentNsecs;
        } else {
            row.verdict = Verdict::Unexpected;
            count(Verdict::Unexpected);
        }
        for (std::size_t k = i; k < end; ++k)
            m_held[k].shown = true;
        i = end;
    }
}

TrafficRow &TrafficLog::append(qint64 at, Direction direction, const QByteArray &bytes,
                               qsizetype arrived)
{
    TrafficRow &row = m_rows.append();
    row.nsecs = at;
    row.direction = direction;
    // Shared where the buffer holds just these bytes, as the line's are; a copy of the first
    // ones otherwise.
    row.bytes = bytes.size() > modbus::LongestFrame ? bytes.first(modbus::LongestFrame) : bytes;
    row.arrived = arrived;
    return row;
}

} // namespace diagnostics
