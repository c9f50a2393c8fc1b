#include "master.h"

#include "line.h"
#include "modbus/linetiming.h"

#include <QMetaObject>
#include <QTimerEvent>

namespace master {

using modbus::checkReply;
using modbus::ReplyVerdict;

using namespace std::chrono;

milliseconds derivedTimeout(const modbus::RequestFrame &request, int baud)
{
    return modbus::replyTimeout(request, baud, TurnaroundMargin);
}

Master::Master(Line &line, QObject *parent) : QObject(parent), m_line(line)
{
    connect(&m_line.device(), &QIODevice::readyRead, this, &Master::receive);
    connect(&m_line, &Line::lost, this, &Master::lineLost);
}

void Master::transact(const Request &request, Done done)
{
    m_request = request;
    m_done = std::move(done);
    m_outcome = {};
    m_outcome.timeout = request.timeout.count() > 0
                            ? request.timeout
                            : derivedTimeout(request.frame, m_line.baudRate());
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
    const Clock::time_point quietAt = m_lastByte + modbus::silentInterval(m_line.baudRate());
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
    // What is left of a reply that failed must not pass for the next one.
    if (m_outcome.attempts > 0)
        m_line.discardInput();
    m_bytes.clear();
    ++m_outcome.attempts;
    const QByteArrayView frame = modbus::frameBytes(m_request.frame);
    if (m_line.device().write(frame.data(), frame.size()) != frame.size()) {
        m_outcome.lineLost = QStringLiteral("%1: the request could not be sent: %2")
                                 .arg(m_line.address().name, m_line.device().errorString());
        QMetaObject::invokeMethod(this, &Master::finish, Qt::QueuedConnection);
        return;
    }
    m_sentAt = Clock::now();
    m_state = State::Awaiting;
    m_timer.start(int(m_outcome.timeout.count()), Qt::PreciseTimer, this);
}

void Master::receive()
{
    const QByteArray bytes = m_line.device().readAll();
    if (bytes.isEmpty())
        return;
    m_lastByte = Clock::now();
    if (m_state != State::Awaiting)
        return;
    m_bytes += bytes;
    m_outcome.check = checkReply(m_request.frame, m_bytes, m_request.station);
    if (m_outcome.check.verdict != ReplyVerdict::Short)
        attemptEnded();
}

void Master::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    m_timer.stop();
    if (m_state == State::Pausing)
        return startAttempt();
    m_outcome.check = checkReply(m_request.frame, m_bytes, m_request.station);
    attemptEnded();
}

void Master::attemptEnded()
{
    m_timer.stop();
    m_outcome.bytes = m_bytes;
    m_outcome.latency = duration_cast<microseconds>(Clock::now() - m_sentAt);
    const ReplyVerdict verdict = m_outcome.check.verdict;
    const bool conclusive = verdict == ReplyVerdict::Good || verdict == ReplyVerdict::Exception;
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

void Master::lineLost(const QString &reason)
{
    if (m_state == State::Idle)
        return;
    m_outcome.lineLost = reason;
    finish();
}

} // namespace master
