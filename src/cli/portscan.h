#pragma once

#include "console/line.h"
#include "console/master.h"
#include "sensor/reading.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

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
    PortScan(const LineAddress &address, const QList<int> &rates, std::chrono::milliseconds timeout,
             int retries, QObject *parent = nullptr);

    // Opens the port and starts; finished() follows, from the event loop, in any case.
    void start();

    const LineAddress &address() const { return m_address; }
    const std::optional<Found> &found() const { return m_found; }
    // Why the port could not be scanned, if it could not.
    QString failure() const { return m_failure; }

signals:
    void probed();
    void finished();

private:
    void probe();
    void queried(const Outcome &outcome);
    void read(const Outcome &outcome);
    void end();

    LineAddress m_address;
    QList<int> m_rates;
    std::chrono::milliseconds m_timeout;
    int m_retries;
    std::unique_ptr<Line> m_line;
    std::unique_ptr<Master> m_master;
    qsizetype m_next = 0;
    std::optional<Found> m_found;
    QString m_failure;
};
