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

// One port of a scan: the address query at each rate in turn, until a sensor answers; then a
// first reading from it.
class PortScan : public QObject
{
    Q_OBJECT

public:
    struct Found
    {
        int baud = 0;
        std::uint8_t station = 0;
        std::optional<sensor::Reading> reading;
    };

    // timeout zero: derived from each rate.
    PortScan(const master::LineAddress &address, const QList<int> &rates,
             std::chrono::milliseconds timeout, int retries, QObject *parent = nullptr);

    // Opens the port and starts; finished() follows, from the event loop, in any case.
    void start();

    const master::LineAddress &address() const { return m_address; }
    const std::optional<Found> &found() const { return m_found; }
    // Why the port could not be scanned, if it could not.
    QString failure() const { return m_failure; }

signals:
    void probed();
    void finished();

private:
    void probe();
    void queried(const master::Outcome &outcome);
    void read(const master::Outcome &outcome);
    void end();

    master::LineAddress m_address;
    QList<int> m_rates;
    std::chrono::milliseconds m_timeout;
    int m_retries;
    std::unique_ptr<master::Line> m_line;
    std::unique_ptr<master::Master> m_master;
    qsizetype m_next = 0;
    std::optional<Found> m_found;
    QString m_failure;
};

} // namespace cli
