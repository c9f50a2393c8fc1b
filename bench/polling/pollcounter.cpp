#include "pollcounter.h"

#include "mainwindow.h"
#include "modbus/frame.h"

PollCounter::PollCounter(MainWindow &window) : QObject(&window), m_window(window)
{
    // Both connections come after the tool's own, so these slots see what the tick and the
    // receive handler have just done.
    connect(&m_window.measurement().timer(), &QTimer::timeout, this, &PollCounter::afterTick);
    connect(&m_window.comm(), &SerialComm::onComm, this, &PollCounter::afterComm);
}

void PollCounter::afterTick()
{
    // lblCounter moves exactly when a tick finds the port ready and sends.
    const QString counter = m_window.text(Field::lblCounter);
    if (counter != m_lastCounter)
        ++sent;
    m_lastCounter = counter;
}

void PollCounter::afterComm()
{
    if (m_window.comm().commEvent() != SerialComm::EvReceive) {
        ++lineEvents;
        return;
    }
    // What the receive handler showed is what it decoded.
    const QByteArray reply = QByteArray::fromHex(m_window.text(Field::txtState).toLatin1());
    const qsizetype n = reply.size();
    const bool whole = n == m_window.exchange().state.ReplyLength && n >= 5 && reply[1] == 3;
    const CrcBytes crc = Crc16(reply, int(n) - 3);
    if (whole && std::uint8_t(reply[n - 2]) == crc.HiByte &&
        std::uint8_t(reply[n - 1]) == crc.LoByte)
        ++decoded;
    else
        ++malformed;
}
