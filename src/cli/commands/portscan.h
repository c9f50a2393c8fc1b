// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/line.h"
#include "master/master.h"
#include "sensor/reading.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace cli {

// One port of a scan: at each rate in turn, the address query, and where it gets no answer the
// stations of the sweep one by one, until a sensor answers; a find counts once a reading from it
// has answered too. What a rate heard without a find (a bad CRC, a late reply, an echo, a sensor
// that told its address and then did not answer) is kept, to tell.
class PortScan : public QObject
{
    Q_OBJECT

public:
    struct Found
    {
        int baud = 0;
        std::uint8_t station = 0;
        sensor::Reading reading;
    };
    struct Heard
    {
        int baud = 0;
        QString what;
    };

    // timeout zero: derived from each rate. retries: of each probe.
    PortScan(const master::LineAddress &address, const QList<int> &rates, QList<std::uint8_t> sweep,
             std::chrono::milliseconds timeout, int retries, master::Pacing pacing,
             QObject *parent = nullptr);

    // Opens the port and starts; finished() follows, from the event loop, in any case.
    void start();

    const master::LineAddress &address() const { return m_address; }
    const std::optional<Found> &found() const { return m_found; }
    const QList<Heard> &heard() const { return m_heard; }
    // Why the port could not be scanned, if it could not.
    QString failure() const { return m_failure; }

signals:
    void probed();
    void finished();

private:
    void probe();
    void ask(std::uint8_t station);
    void asked(const master::Request &request, const master::Outcome &outcome);
    void confirmed(const master::Request &request, const master::Outcome &outcome);
    void nextRate();
    void end();

    master::LineAddress m_address;
    QList<int> m_rates;
    QList<std::uint8_t> m_sweep;
    std::chrono::milliseconds m_timeout;
    int m_retries;
    master::Pacing m_pacing;
    std::unique_ptr<master::Line> m_line;
    std::unique_ptr<master::Master> m_master;
    qsizetype m_next = 0;   // the rate
    qsizetype m_swept = -1; // the station of the sweep; -1 while the query is asked
    bool m_heardAtRate = false;
    std::optional<Found> m_found;
    QList<Heard> m_heard;
    QString m_failure;
};

} // namespace cli
