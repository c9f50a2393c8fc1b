#pragma once

#include "modbus/replycheck.h"
#include "modbus/request.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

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

// How a request ended.
struct Outcome
{
    modbus::ReplyCheck check; // of what the last attempt received; Short when its time ran out
    QByteArray bytes;         // what the last attempt received
    QString lineLost;         // why the line went, if it did
    int attempts = 0;
    std::chrono::microseconds latency{0}; // from the last request to the end of its reply
    std::chrono::milliseconds timeout{0}; // of each attempt

    bool answered() const
    {
        return lineLost.isEmpty() && check.verdict == modbus::ReplyVerdict::Good;
    }
};

// The sensor's turnaround, a USB adapter's latency timer and the system's scheduling, beyond the
// time the bytes take on the wire.
inline constexpr std::chrono::milliseconds TurnaroundMargin{50};

// The request's and the normal reply's time on the wire, the silent interval that ends the
// reply, and the turnaround margin; rounded up to whole milliseconds.
std::chrono::milliseconds derivedTimeout(const modbus::RequestFrame &request, int baud);

// The master's side of the line: one request at a time, each attempt after the line has been
// silent for the silent interval, its reply checked against it as it arrives. An attempt ends
// with a whole reply, or when its time-out runs out; a reply that does not answer the request
// is tried again while retries are left, an exception reply is not.
class Master : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const Outcome &)>;

    explicit Master(Line &line, QObject *parent = nullptr);

    // done is called once, from the event loop, never from within transact().
    void transact(const Request &request, Done done);

private:
    using Clock = std::chrono::steady_clock;
    enum class State
    {
        Idle,
        Pausing, // for the line to fall silent before an attempt
        Awaiting // the reply
    };

    void timerEvent(QTimerEvent *event) override;
    void startAttempt();
    void sendAttempt();
    void receive();
    void attemptEnded();
    void finish();
    void lineLost(const QString &reason);

    Line &m_line;
    // A basic timer: one is started for every attempt, and a QTimer's signal costs more than
    // the rest of an exchange's bookkeeping.
    QBasicTimer m_timer;
    State m_state = State::Idle;
    Request m_request;
    Done m_done;
    Outcome m_outcome;
    QByteArray m_bytes;
    Clock::time_point m_sentAt;
    Clock::time_point m_lastByte;
};

} // namespace master
