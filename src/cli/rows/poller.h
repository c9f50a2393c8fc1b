// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/master.h"
#include "tally.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace cli {

// The longest interval between readings, a day.
inline constexpr int LongestIntervalMs = 86400000;

// When the rounds of a series are taken, and how many.
struct Rounds
{
    std::optional<std::chrono::milliseconds> interval; // nothing: one round after another
    qint64 count = 1;                                  // 0: until stopped
};

// What becomes of each reading as it ends: a row written, a message published. False stops the
// series: the output failed.
using ReadingSink =
    std::function<bool(std::chrono::system_clock::time_point at, const master::Request &request,
                       const master::Outcome &outcome)>;

// Takes readings in rounds, a reading of each station in turn, at the interval or one round after
// another, and writes a row for each reading as it ends. The interval is kept on a grid from the
// first round, so that no delay adds up; a round that overruns it skips the grid points it passed.
class Poller : public QObject
{
    Q_OBJECT

public:
    Poller(master::Master &master, QList<master::Request> requests, const Rounds &rounds,
           ReadingSink sink, QObject *parent = nullptr);

    void start();
    // No further reading, and the one under way is given up: the series is over.
    void stop();
    const Tally &tally() const { return m_tally; }

signals:
    // The count was reached, or the line or the output failed.
    void finished();

private:
    void take();
    void ended(const master::Outcome &outcome);
    void waitForNextGridPoint();

    master::Master &m_master;
    QList<master::Request> m_requests;
    Rounds m_rounds;
    ReadingSink m_sink;
    Tally m_tally;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_start;
    qint64 m_gridPoint = 0;
    qint64 m_roundsTaken = 0;
    qsizetype m_next = 0; // the request of the round under way
};

} // namespace cli
