// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meaning/frame.h"
#include "sensor/registermap.h"

#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace diagnostics {

// What the sensor last said of its parameters and resistance, from good replies.
class SensorSnapshot
{
public:
    struct Known
    {
        std::uint16_t raw;
        qint64 wallMsecs;
        bool written; // a confirmed write, not a read
    };

    // From a good reply: the parameters and the resistance a read told, a write confirmed.
    void take(const meaning::Reply &reply, qint64 wallMsecs);

    const std::optional<Known> &parameter(int i) const { return m_parameters[std::size_t(i)]; }
    const std::optional<Known> &resistance() const { return m_resistance; }

private:
    std::array<std::optional<Known>, sensor::ParameterCount> m_parameters;
    std::optional<Known> m_resistance;
};

} // namespace diagnostics
