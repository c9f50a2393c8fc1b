// SPDX-License-Identifier: GPL-3.0-or-later
#include "portscan.h"

#include "cli/outcometext.h"
#include "modbus/hextext.h"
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
                   QList<std::uint8_t> sweep, std::chrono::milliseconds timeout, int retries,
                   master::Pacing pacing, QObject *parent)
    : QObject(parent), m_address(address), m_rates(rates), m_sweep(std::move(sweep)),
      m_timeout(timeout), m_retries(retries), m_pacing(pacing)
{}

void PortScan::start()
{
    // The list of rates must not be empty, since first() is read unchecked. If the port does not
    // open, m_failure has been filled and the scan ends at once.
    m_line = master::Line::open(m_address, m_rates.first(), QIODevice::ReadWrite, &m_failure);
    if (!m_line)
        return end();
    // The master works on the line by reference. m_line is declared before m_master, so the master
    // is destroyed first.
    m_master = std::make_unique<master::Master>(*m_line, m_pacing);
    // Bytes that came with no request out are heard too: a late reply is news of a sensor.
    connect(m_master.get(), &master::Master::dropped, this, [this](const QByteArray &bytes) {
        // Only the first thing heard at a rate is noted. The bound on m_next matters for bytes
        // that arrive after the last rate, when there is no rate left to name.
        if (!m_heardAtRate && m_next < m_rates.size())
            m_heard.append(
                {m_rates[m_next],
                 QStringLiteral("bytes between requests: %1").arg(modbus::hexText(bytes))});
        m_heardAtRate = true;
    });
    probe();
}

void PortScan::probe()
{
    // Out of rates: the scan ends with neither a find nor a failure, and heard() holds what there
    // is to tell.
    if (m_next == m_rates.size())
        return end();
    // A rate the port does not take ends the whole scan, not just this rate.
    if (!m_line->setBaudRate(m_rates[m_next])) {
        m_failure = QStringLiteral("%1 does not take %2 baud: %3")
                        .arg(m_address.name)
                        .arg(m_rates[m_next])
                        .arg(m_line->device().errorString());
        return end();
    }
    m_heardAtRate = false;
    m_swept = -1;
    ask(sensor::QueryStation);
}

void PortScan::ask(std::uint8_t station)
{
    // The query may be answered by any station, as the sensor replies with an address not known
    // yet; in the sweep only the station asked counts.
    const bool query = station == sensor::QueryStation;
    // The sweep asks many stations that are not there: once each.
    const Request request{sealedFrame(readRegistersHead(station, 0, 1)), query ? m_retries : 0,
                          m_timeout, query ? StationMatch::Any : StationMatch::Same};
    m_master->exchange(request,
                       [this, request](const Outcome &outcome) { asked(request, outcome); });
}

void PortScan::asked(const Request &request, const Outcome &outcome)
{
    emit probed();
    if (!outcome.lineLost.isEmpty()) {
        m_failure = outcome.lineLost;
        return end();
    }
    if (outcome.answered()) {
        // The reading goes to the station that answered, not to the one asked, which for the query
        // is no sensor's own address.
        const Request reading{
            sealedFrame(readRegistersHead(outcome.check.station, sensor::MoistureRegister,
                                          sensor::ReadingRegisters)),
            m_retries, m_timeout, StationMatch::Same};
        m_master->exchange(reading,
                           [this, reading](const Outcome &answer) { confirmed(reading, answer); });
        return;
    }
    if (!m_heardAtRate && (!outcome.bytes.isEmpty() || outcome.late || outcome.echoed)) {
        m_heard.append({m_rates[m_next], statusWord(outcome) + QStringLiteral(": ") +
                                             failureText(request, outcome)});
        m_heardAtRate = true;
    }
    // m_swept starts at -1, so the query's failure leads to index 0. With three stations, 0, 1 and
    // 2 are asked and 3 moves on; an empty sweep moves on at once.
    if (++m_swept < m_sweep.size())
        return ask(m_sweep[m_swept]);
    nextRate();
}

void PortScan::confirmed(const Request &request, const Outcome &outcome)
{
    emit probed();
    if (outcome.answered()) {
        // The first byte of the frame is the station the reading was sent to, so the request alone
        // is enough to name the sensor.
        m_found = Found{m_rates[m_next], request.frame[0],
                        sensor::readingOf(replyRegister(outcome.reply(), 0),
                                          replyRegister(outcome.reply(), 1))};
        return end();
    }
    m_heard.append(
        {m_rates[m_next], QStringLiteral("station %1 told its address, but a reading failed: %2")
                              .arg(request.frame[0])
                              .arg(failureText(request, outcome))});
    m_heardAtRate = true;
    // The rest of the sweep at this rate is skipped after a failed confirmation.
    nextRate();
}

void PortScan::nextRate()
{
    ++m_next;
    probe();
}

void PortScan::end()
{
    // Whoever started the scan hears of its end from the event loop, after start() returned.
    QMetaObject::invokeMethod(this, &PortScan::finished, Qt::QueuedConnection);
}

} // namespace cli
