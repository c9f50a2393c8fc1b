/*
 * Looks for a sensor on one serial port by asking at one baud rate after another and stopping at
 * the first answer. Each step is started from the outcome of the one before: start() opens the
 * line, probe() sends a query, queried() moves on to the next rate or asks for a reading, and
 * read() stores it. m_next is the rate in use, and every path ends in end().
 */
#include "portscan.h"

#include "modbus/rtubytes.h"
#include "sensor/registermap.h"

#include <QMetaObject>

namespace cli {

using master::Outcome;
using master::Request;
using modbus::readRegistersHead;
using modbus::replyRegister;
using modbus::sealedFrame;
using modbus::StationMatch;

PortScan::PortScan(const master::LineAddress &address, const QList<int> &rates,
                   std::chrono::milliseconds timeout, int retries, QObject *parent)
    : QObject(parent), m_address(address), m_rates(rates), m_timeout(timeout), m_retries(retries)
{}

// The list of rates must not be empty, since the port is opened at its first one.
void PortScan::start()
{
    m_line = master::Line::open(m_address, m_rates.first(), QIODevice::ReadWrite, &m_failure);
    if (!m_line)
        return end();
    m_master = std::make_unique<master::Master>(*m_line);
    probe();
}

void PortScan::probe()
{
    if (m_next == m_rates.size())
        return end();
    if (!m_line->setBaudRate(m_rates[m_next])) {
        m_failure = QStringLiteral("%1 does not take %2 baud: %3")
                        .arg(m_address.name)
                        .arg(m_rates[m_next])
                        .arg(m_line->device().errorString());
        return end();
    }
    // The station is not known yet, so a reply from any is accepted, and its address is taken from
    // the outcome.
    const Request query{sealedFrame(readRegistersHead(sensor::QueryStation, 0, 1)), m_retries,
                        m_timeout, StationMatch::Any};
    m_master->transact(query, [this](const Outcome &outcome) { queried(outcome); });
}

void PortScan::queried(const Outcome &outcome)
{
    emit probed();
    if (!outcome.lineLost.isEmpty()) {
        m_failure = outcome.lineLost;
        return end();
    }
    if (!outcome.answered()) {
        ++m_next;
        return probe();
    }
    // Set before the reading is asked for, so a sensor that answered the query counts as found
    // even if the reading fails.
    m_found = Found{m_rates[m_next], outcome.check.station, std::nullopt};
    const Request reading{sealedFrame(readRegistersHead(m_found->station, sensor::MoistureRegister,
                                                        sensor::ReadingRegisters)),
                          m_retries, m_timeout, StationMatch::Same};
    m_master->transact(reading, [this](const Outcome &answer) { read(answer); });
}

void PortScan::read(const Outcome &outcome)
{
    if (outcome.answered())
        m_found->reading =
            sensor::readingOf(replyRegister(outcome.bytes, 0), replyRegister(outcome.bytes, 1));
    end();
}

void PortScan::end()
{
    // Whoever started the scan hears of its end from the event loop, after start() returned.
    QMetaObject::invokeMethod(this, &PortScan::finished, Qt::QueuedConnection);
}

} // namespace cli
