// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conditions.h"
#include "environment.h"
#include "sensor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// What the sensors on the line do with one frame: the replies to put on the line, in the order
// they go, or none and why.
struct Answers
{
    QList<QByteArray> replies;
    QString silence;
};

// The sensors on one line, a soil profile: the first station the shallowest, each next one a
// layer deeper in the one soil. Each sensor has registers of its own and answers only what is
// addressed to it; the address query, which every sensor takes, gets the answers of all, from
// the top of the profile down.
class Profile
{
public:
    // Stations 1 to 247, each once.
    Profile(const QList<std::uint8_t> &stations, Pt100Error error, Conditions mean,
            std::uint32_t seed,
            std::optional<std::chrono::duration<double>> wetting = std::nullopt);

    Answers answer(QByteArrayView frame, std::chrono::duration<double> sinceStart);

private:
    bool takenByAnother(std::uint16_t address, const Sensor &self) const;

    std::vector<Sensor> m_sensors; // from the top down: the index is the layer
    Environment m_soil;
};

} // namespace sim
