// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedsensor.h"

#include "modbus/crc.h"
#include "ptypair.h"

#include <unistd.h>

using namespace modbus;

// Answers requests from the event loop: the notifier fires when bytes arrive, and readRequests
// cuts them into 8-byte requests and writes back the script's replies. The PtyPair is held by
// reference and must outlive this object.
ScriptedSensor::ScriptedSensor(PtyPair &pty, Script script)
    : m_pty(pty), m_script(std::move(script)),
      m_notifier(std::make_unique<QSocketNotifier>(pty.masterFd(), QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ScriptedSensor::readRequests);
}

void ScriptedSensor::readRequests()
{
    char buffer[256];
    const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
    if (n <= 0)
        return;
    m_pending.append(buffer, n);
    // Bytes may arrive split or joined: 12 give one request and leave 4 in m_pending for the next
    // read.
    while (m_pending.size() >= 8) {
        const QByteArray request = m_pending.left(8);
        m_pending.remove(0, 8);
        requests.append(request);
        const QByteArray reply = m_script(request);
        if (!reply.isEmpty())
            m_pty.write(reply);
        emit requestArrived();
    }
}

QByteArray readReply(std::uint8_t station, const QList<std::uint16_t> &registers)
{
    QByteArray reply;
    reply.append(char(station)).append(char(3)).append(char(2 * registers.size()));
    for (std::uint16_t r : registers)
        reply.append(char(r >> 8)).append(char(r & 0xFF));
    return sealed(reply);
}
