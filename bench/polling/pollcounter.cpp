// SPDX-License-Identifier: GPL-3.0-or-later
#include "pollcounter.h"

#include "mainwindow.h"
#include "modbus/crc.h"
#include "modbus/rtubytes.h"

using namespace app;
using namespace modbus;
using namespace operations;
using namespace serial;

PollCounter::PollCounter(MainWindow &window) : QObject(&window), m_window(window)
{
    // Both connections come after the tool's own, so these slots see what the tick and the
    // receive handler have just done.
    connect(&m_window.station().measurement().pollTimer(), &QTimer::timeout, this,
            &PollCounter::afterTick);
    connect(&m_window.station().line(), &SerialLine::arrived, this,
            [this](const QByteArray &, const QByteArray &taken) {
                if (!taken.isEmpty())
                    afterReceived();
            });
    connect(&m_window.station().line(), &SerialLine::lineError, this, [this] { ++lineEvents; });
    connect(&m_window.station().line(), &SerialLine::deviceLost, this, [this] { ++lineEvents; });
}

void PollCounter::afterTick()
{
    // The poll count moves exactly when a tick finds the port ready and sends.
    const QString counter = m_window.text(Field::PollCount);
    if (counter != m_lastCounter)
        ++sent;
    m_lastCounter = counter;
}

void PollCounter::afterReceived()
{
    // What the receive handler showed is what it decoded.
    const QByteArray reply = QByteArray::fromHex(m_window.text(Field::Reply).toLatin1());
    const bool whole = reply.size() == m_window.station().line().armedLength() &&
                       reply.size() >= 5 && reply[1] == char(ReadHoldingRegisters);
    if (whole && crcValid(reply))
        ++decoded;
    else
        ++malformed;
}
