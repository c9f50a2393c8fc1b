// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/replycheck.h"
#include "modbus/request.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace master {

class Line;

// A request and how hard to try.
struct Request
{
    modbus::RequestFrame frame;
    int retries = 0;
    // Each attempt's; zero: derived from the request, the reply and the baud rate.
    std::chrono::milliseconds timeout{0};
    modbus::StationMatch station = modbus::StationMatch::Same;
};

// Bus timing for slow sensors and for sensors powered with the line.
struct Pacing
{
    // The line quiet this long after each exchange, a reply's last byte or a time-out, before
    // the next request goes out.
    std::chrono::milliseconds pause{0};
    // This long after the line opened before the first request.
    std::chrono::milliseconds warmUp{0};
};

// How a request ended.
struct Outcome
{
    modbus::ReplyCheck check; // of what the last attempt received; Short when its time ran out
    QByteArray bytes;         // what the last attempt received, an echo of the request aside
    // The bytes before the station in bytes: Modbus TCP's header, on such a line.
    qsizetype headerLength = 0;
    QString lineLost; // why the line went, if it did
    int attempts = 0;
    std::chrono::microseconds latency{0}; // from the last request to the end of its reply
    std::chrono::milliseconds timeout{0}; // of each attempt
    // The request came back as it was sent, before anything else: the line echoes.
    bool echoed = false;
    // The reply came this long after its attempt's time-out, while the master still listened.
    std::optional<std::chrono::microseconds> late;
    // A reply to the request, and then the start of another: more than one device answered.
    bool collision = false;
    // Given up unanswered because the program was told to stop.
    bool interrupted = false;

    bool answered() const
    {
        return lineLost.isEmpty() && check.verdict == modbus::ReplyVerdict::Good && !late &&
               !collision;
    }
    // The reply from its station on, as an RTU reply begins; what its registers are read from.
    QByteArrayView reply() const
    {
        return QByteArrayView(bytes).sliced(std::min(headerLength, bytes.size()));
    }
    // The reply answers the request, but came after the time-out.
    bool answeredLate() const
    {
        return lineLost.isEmpty() && check.verdict == modbus::ReplyVerdict::Good && late;
    }
};

// How long the master goes on listening after an attempt's time-out, for a late reply.
std::chrono::milliseconds lingerAfter(std::chrono::milliseconds timeout);

// The master's side of the line: one request at a time, each attempt after the line has been
// silent for the silent interval (and paced as asked) and after what waited on it is taken away,
// its reply checked against it as it arrives. An attempt ends with a whole reply, or when its
// time-out runs out and then nothing answering it came while the master listened on a while; a
// reply that does not answer the request is tried again while retries are left, an exception reply
// is not. A request to any station waits out its time-out, so that a second answer shows. On a
// Modbus TCP line each attempt is a transaction of its own, and a whole reply of another is set
// aside as dropped.
class Master : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const Outcome &)>;

    explicit Master(Line &line, Pacing pacing = {}, QObject *parent = nullptr);

    // done is called once, from the event loop, never from within exchange().
    void exchange(const Request &request, Done done);
    // Gives the request under way up: its done is not called.
    void cancel();

signals:
    // What went over the line, as it went.
    void sent(const QByteArray &frame);
    void heard(const QByteArray &bytes);
    // Bytes that waited on the line when a request was due, or came while none was out.
    void dropped(const QByteArray &bytes);

private:
    using Clock = std::chrono::steady_clock;
    enum class State
    {
        Idle,
        Pausing,  // for the line to fall silent before an attempt
        Awaiting, // the reply
        Lingering // after the time-out, for a late reply
    };

    void timerEvent(QTimerEvent *event) override;
    void startAttempt();
    void sendAttempt();
    void receive();
    void timedOut();
    modbus::ReplyCheck check() const;
    bool setAsideOtherTransaction();
    bool mayBeEcho() const;
    bool stripEcho();
    void attemptEnded();
    void finish();
    void lineLost(const QString &reason);

    Line &m_line;
    const Pacing m_pacing;
    const bool m_modbusTcp;
    // Of the attempt under way, on a Modbus TCP line.
    std::uint16_t m_transaction = 0;
    // A basic timer: one is started for every attempt, and a QTimer's signal costs more than
    // the rest of an exchange's bookkeeping.
    QBasicTimer m_timer;
    State m_state = State::Idle;
    Request m_request;
    Done m_done;
    Outcome m_outcome;
    QByteArray m_bytes;
    QByteArray m_tcpRequest;
    // A read came back as sent: from then on a write's first copy is the line's, not the
    // sensor's echo.
    bool m_lineEchoes = false;
    Clock::time_point m_sentAt;
    Clock::time_point m_lastByte;
    std::optional<Clock::time_point> m_lastEnded; // the last attempt
};

} // namespace master
