// SPDX-License-Identifier: GPL-3.0-or-later
#include "master.h"

#include "line.h"
#include "modbus/linetiming.h"
#include "modbus/rtubytes.h"
#include "modbus/tcpframe.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QTimerEvent>

namespace master {

using modbus::checkReply;
using modbus::ReplyVerdict;

using namespace std::chrono;

milliseconds lingerAfter(milliseconds timeout)
{
    // As long again, for a sensor that is slow rather than silent; a long time-out is long
    // enough by itself.
    return std::min(timeout, milliseconds(1000));
}

namespace {

bool isRead(const modbus::RequestFrame &request)
{
    return request[1] != modbus::WriteSingleRegister;
}

// A whole reply to the request, and after it the start of another reply to it.
bool holdsTwoReplies(const modbus::RequestFrame &request, QByteArrayView bytes,
                     modbus::StationMatch match)
{
    const qsizetype one = modbus::normalReplyLength(request);
    if (bytes.size() < one + 2 ||
        checkReply(request, bytes.first(one), match).verdict != ReplyVerdict::Good)
        return false;
    return (std::uint8_t(bytes[one + 1]) & ~modbus::ExceptionFlag) == request[1];
}

} // namespace

Master::Master(Line &line, Pacing pacing, QObject *parent)
    : QObject(parent), m_line(line), m_pacing(pacing), m_modbusTcp(line.address().modbusTcp)
{
    connect(&m_line.device(), &QIODevice::readyRead, this, &Master::receive);
    connect(&m_line, &Line::lost, this, &Master::lineLost);
}

void Master::exchange(const Request &request, Done done)
{
    m_request = request;
    m_done = std::move(done);
    m_outcome = {};
    m_outcome.timeout = request.timeout.count() > 0
                            ? request.timeout
                            : modbus::replyTimeout(request.frame, m_line.baudRate());
    if (m_line.isLost()) {
        m_outcome.lineLost = m_line.lostReason();
        QMetaObject::invokeMethod(this, &Master::finish, Qt::QueuedConnection);
        m_state = State::Pausing;
        return;
    }
    startAttempt();
}

void Master::startAttempt()
{
    // Modbus wants the line silent between frames; a late reply or its remains end first.
    Clock::time_point quietAt = std::max(m_lastByte + modbus::silentInterval(m_line.baudRate()),
                                         m_line.openedAt() + m_pacing.warmUp);
    if (m_lastEnded)
        quietAt = std::max(quietAt, *m_lastEnded + m_pacing.pause);
    const Clock::time_point now = Clock::now();
    m_state = State::Pausing;
    if (now < quietAt) {
        m_timer.start(int(ceil<milliseconds>(quietAt - now).count()), Qt::PreciseTimer, this);
        return;
    }
    sendAttempt();
}

void Master::sendAttempt()
{
    // Only what comes after the request can be its reply: a late reply of an earlier request,
    // the remains of a failed one or noise must not pass for it.
    if (const QByteArray stale = m_line.takeInput(); !stale.isEmpty())
        emit dropped(stale);
    m_bytes.clear();
    m_outcome.echoed = false;
    m_outcome.late.reset();
    m_outcome.collision = false;
    ++m_outcome.attempts;
    m_outcome.headerLength = m_modbusTcp ? modbus::TcpHeaderLength : 0;
    if (m_modbusTcp)
        m_tcpRequest = modbus::tcpRequest(m_request.frame, ++m_transaction);
    const QByteArrayView frame =
        m_modbusTcp ? QByteArrayView(m_tcpRequest) : modbus::frameBytes(m_request.frame);
    if (!m_line.send(frame)) {
        m_outcome.lineLost = QStringLiteral("%1: the request could not be sent: %2")
                                 .arg(m_line.address().name, m_line.device().errorString());
        QMetaObject::invokeMethod(this, &Master::finish, Qt::QueuedConnection);
        return;
    }
    m_sentAt = Clock::now();
    m_state = State::Awaiting;
    // A copy of the frame for each request only where somebody listens: a reading every few
    // milliseconds would pay for it.
    if (isSignalConnected(QMetaMethod::fromSignal(&Master::sent)))
        emit sent(frame.toByteArray());
    m_timer.start(int(m_outcome.timeout.count()), Qt::PreciseTimer, this);
}

void Master::receive()
{
    const QByteArray bytes = m_line.device().readAll();
    if (bytes.isEmpty())
        return;
    m_lastByte = Clock::now();
    if (m_state != State::Awaiting && m_state != State::Lingering) {
        emit dropped(bytes);
        return;
    }
    emit heard(bytes);
    m_bytes += bytes;
    if (setAsideOtherTransaction() && m_bytes.isEmpty())
        return;
    if (stripEcho() && m_bytes.isEmpty())
        return;
    // The start of an echo, the rest of which is still on its way, is no broken reply.
    if (mayBeEcho() && modbus::frameBytes(m_request.frame).startsWith(m_bytes))
        return;
    m_outcome.check = check();
    const ReplyVerdict verdict = m_outcome.check.verdict;
    if (verdict == ReplyVerdict::Short)
        return;
    // A second device may still be answering a request to any station.
    if (verdict == ReplyVerdict::Good && m_request.station == modbus::StationMatch::Any &&
        m_state == State::Awaiting)
        return;
    if (m_state == State::Lingering)
        m_outcome.late = duration_cast<microseconds>(m_lastByte - m_sentAt - m_outcome.timeout);
    attemptEnded();
}

modbus::ReplyCheck Master::check() const
{
    return m_modbusTcp
               ? modbus::checkTcpReply(m_request.frame, m_transaction, m_bytes, m_request.station)
               : checkReply(m_request.frame, m_bytes, m_request.station);
}

bool Master::setAsideOtherTransaction()
{
    // A reply of an earlier attempt that came after its time: it answers that one, not this.
    if (!m_modbusTcp)
        return false;
    bool setAside = false;
    for (modbus::ReplyCheck c = check(); c.verdict == ReplyVerdict::WrongTransaction; c = check()) {
        emit dropped(m_bytes.first(c.frameLength));
        m_bytes.remove(0, c.frameLength);
        setAside = true;
    }
    return setAside;
}

bool Master::mayBeEcho() const
{
    // Modbus TCP carries no echo.
    if (m_modbusTcp)
        return false;
    // A sensor's reply to a read is never the read itself: the adapter echoes what it sends.
    // A write's echo looks the same, so on such a line the sensor's is the second copy.
    return !m_outcome.echoed && (isRead(m_request.frame) || m_lineEchoes);
}

bool Master::stripEcho()
{
    if (m_modbusTcp)
        return false;
    const QByteArrayView frame = modbus::frameBytes(m_request.frame);
    const bool twoCopies = !m_outcome.echoed && m_bytes.size() > frame.size();
    if (!(mayBeEcho() || twoCopies) || !m_bytes.startsWith(frame))
        return false;
    m_lineEchoes = true;
    m_outcome.echoed = true;
    m_bytes.remove(0, frame.size());
    return true;
}

void Master::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    m_timer.stop();
    if (m_state == State::Pausing)
        return startAttempt();
    timedOut();
}

void Master::timedOut()
{
    m_outcome.check = check();
    if (m_state == State::Awaiting && m_outcome.check.verdict == ReplyVerdict::Short) {
        m_state = State::Lingering;
        m_timer.start(int(lingerAfter(m_outcome.timeout).count()), Qt::PreciseTimer, this);
        return;
    }
    attemptEnded();
}

void Master::attemptEnded()
{
    m_timer.stop();
    m_lastEnded = Clock::now();
    m_outcome.bytes = m_bytes;
    // To the reply's last byte: a request to any station is awaited longer than its reply took.
    m_outcome.latency =
        duration_cast<microseconds>((m_bytes.isEmpty() ? Clock::now() : m_lastByte) - m_sentAt);
    // A device server answers a transaction once, whatever its serial line heard.
    m_outcome.collision =
        !m_modbusTcp && holdsTwoReplies(m_request.frame, m_bytes, m_request.station);
    const ReplyVerdict verdict = m_outcome.check.verdict;
    const bool conclusive =
        verdict == ReplyVerdict::Good || verdict == ReplyVerdict::Exception || m_outcome.collision;
    if (conclusive || m_outcome.attempts > m_request.retries)
        return finish();
    startAttempt();
}
void Master::finish()
{
    // A queued end may find the request ended already, by a lost line.
    if (m_state == State::Idle)
        return;
    m_timer.stop();
    m_state = State::Idle;
    // The handler may send the next request at once.
    const Done done = std::exchange(m_done, {});
    done(m_outcome);
}

void Master::cancel()
{
    m_timer.stop();
    m_state = State::Idle;
    m_done = {};
}

void Master::lineLost(const QString &reason)
{
    if (m_state == State::Idle)
        return;
    m_outcome.lineLost = reason;
    finish();
}

} // namespace master
