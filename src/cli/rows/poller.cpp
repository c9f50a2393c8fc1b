// SPDX-License-Identifier: GPL-3.0-or-later
#include "poller.h"

namespace cli {

using master::Outcome;

using namespace std::chrono;

Poller::Poller(master::Master &master, QList<master::Request> requests, const Rounds &rounds,
               ReadingSink sink, QObject *parent)
    : QObject(parent), m_master(master), m_requests(std::move(requests)), m_rounds(rounds),
      m_sink(std::move(sink))
{
    // Each wait is armed anew for its own grid point, so the timer must not repeat.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Poller::take);
}

void Poller::start()
{
    m_start = steady_clock::now();
    take();
}

void Poller::stop()
{
    m_timer.stop();
    m_master.cancel();
}

void Poller::take()
{
    m_tally.sent();
    m_master.exchange(m_requests[m_next], [this](const Outcome &outcome) { ended(outcome); });
}

void Poller::ended(const Outcome &outcome)
{
    m_tally.ended(outcome);
    const bool written = m_sink(system_clock::now(), m_requests[m_next], outcome);
    if (!outcome.lineLost.isEmpty() || !written)
        return emit finished();
    if (++m_next < m_requests.size())
        return take();
    m_next = 0;
    // The rounds taken are at least 1 here, so a count of 0 never matches and the rounds go on.
    if (++m_roundsTaken == m_rounds.count)
        emit finished();
    else if (!m_rounds.interval)
        take();
    else
        waitForNextGridPoint();
}

void Poller::waitForNextGridPoint()
{
    const steady_clock::time_point now = steady_clock::now();
    const qint64 passed = (now - m_start) / *m_rounds.interval;
    // With an interval of 1000 ms and the first round ending after 2300 ms, passed is 2 and next
    // is 3: points 1 and 2 are skipped and the timer waits 700 ms. The max keeps a point from
    // being taken twice should the timer fire early.
    const qint64 next = std::max(m_gridPoint + 1, passed + 1);
    m_tally.skipped(next - m_gridPoint - 1);
    m_gridPoint = next;
    // Rounded up, so that the wait is not set to end before the grid point.
    m_timer.start(ceil<milliseconds>(m_start + next * *m_rounds.interval - now));
}

} // namespace cli
