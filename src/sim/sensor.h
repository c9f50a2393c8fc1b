// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conditions.h"
#include "modbus/rtubytes.h"
#include "sensor/parameters.h"
#include "sensor/registermap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sim {

// The error of the sensor's own resistance measurement: it reports gain × R + offset for a
// PT100 of true resistance R, until a two-point calibration corrects it.
struct Pt100Error
{
    double gain = 1.003;
    double offsetOhm = 0.2;
};

// The sensor behind its registers: what it reports for given soil conditions, and what its
// configuration parameters and station address are.
class Sensor
{
public:
    Sensor(std::uint8_t station, Pt100Error error);

    std::uint8_t station() const { return m_station; }
    std::uint16_t parameter(sensor::Parameter p) const { return m_parameters[std::size_t(p)]; }

    // Register 0 to sensor::ReadableRegisters - 1.
    std::uint16_t readRegister(int address, Conditions soil) const;

    // Nothing when the write is taken, otherwise why it is refused.
    std::optional<modbus::ModbusException> writeRegister(std::uint16_t address,
                                                         std::uint16_t value);

    double reportedMoisture(Conditions soil) const;
    double reportedTemperature(Conditions soil) const;
    // The resistance the sensor measures, to the hundredth of an ohm it resolves.
    double measuredResistance(Conditions soil) const;

private:
    double value(sensor::Parameter p) const;

    std::uint8_t m_station;
    Pt100Error m_error;
    // As shipped: scales of 1, offsets of 0, moisture from 0 to 100 %, hardware range 1.
    std::array<std::uint16_t, sensor::ParameterCount> m_parameters{10000, 0,    10000, 0,
                                                                   10000, 5000, 1};
};

} // namespace sim
