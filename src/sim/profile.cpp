// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile.h"

#include "modbusslave.h"

#include <algorithm>

namespace sim {

// Puts one request to each sensor of the soil profile in turn and collects the replies, top layer
// first. A ModbusSlave is made afresh for each sensor and frame; what lasts, such as a changed
// address, lives in m_sensors. The reason for silence is passed on only when no sensor replied.
Profile::Profile(const QList<std::uint8_t> &stations, Pt100Error error, Conditions mean,
                 std::uint32_t seed, std::optional<std::chrono::duration<double>> wetting)
    : m_soil(mean, seed, wetting)
{
    m_sensors.reserve(std::size_t(stations.size()));
    for (const std::uint8_t station : stations)
        m_sensors.emplace_back(station, error);
}

Answers Profile::answer(QByteArrayView frame, std::chrono::duration<double> sinceStart)
{
    Answers answers;
    QString silence;
    for (std::size_t layer = 0; layer < m_sensors.size(); ++layer) {
        Sensor &sensor = m_sensors[layer];
        ModbusSlave slave(sensor, [this, &sensor](std::uint16_t address) {
            return takenByAnother(address, sensor);
        });
        const Answer answer = slave.answer(frame, m_soil.at(sinceStart, int(layer)));
        if (answer.reply)
            answers.replies.append(*answer.reply);
        else
            silence = answer.silence; // the same for every sensor that keeps still
    }
    if (answers.replies.isEmpty())
        answers.silence = silence;
    return answers;
}

bool Profile::takenByAnother(std::uint16_t address, const Sensor &self) const
{
    // Compares objects, not stations, so a sensor does not count as its own rival.
    return std::any_of(m_sensors.begin(), m_sensors.end(), [&](const Sensor &other) {
        return &other != &self && other.station() == address;
    });
}

} // namespace sim
