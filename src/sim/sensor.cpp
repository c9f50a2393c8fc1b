// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensor.h"

#include "pt100.h"
#include "sensor/scales.h"

#include <algorithm>
#include <cmath>

namespace sim {

using modbus::ModbusException;

using sensor::Parameter;

namespace {

// A reading in hundredths, held within what its register can carry.
long hundredths(double value, double lowest, double highest)
{
    // The limits are in hundredths too, and the clamp comes before the rounding: 23.456 gives
    // 2346, and 700 gives 65535 rather than 70000, which a 16-bit register would wrap to 4464.
    return std::lround(std::clamp(value * sensor::HundredthsPerUnit, lowest, highest));
}

} // namespace

Sensor::Sensor(std::uint8_t station, Pt100Error error) : m_station(station), m_error(error) {}

double Sensor::value(Parameter p) const
{
    return sensor::engineeringValue(p, parameter(p));
}

std::uint16_t Sensor::readRegister(int address, Conditions soil) const
{
    switch (address) {
    case sensor::MoistureRegister:
        return static_cast<std::uint16_t>(hundredths(reportedMoisture(soil), 0, 65535));
    case sensor::TemperatureRegister:
        // The signed cast comes first so that a negative reading travels as two's complement:
        // -5.25 °C is -525 and goes out as 65011.
        return static_cast<std::uint16_t>(
            static_cast<std::int16_t>(hundredths(reportedTemperature(soil), -32768, 32767)));
    case sensor::ResistanceRegister:
        return static_cast<std::uint16_t>(hundredths(measuredResistance(soil), 0, 65535));
    default:
        // The parameters lie in the registers in the order of their enum, so the distance from the
        // first is the index. It is not checked here: the caller must keep to the readable range.
        return m_parameters[std::size_t(address - sensor::FirstParameterRegister)];
    }
}

std::optional<ModbusException> Sensor::writeRegister(std::uint16_t address, std::uint16_t value)
{
    if (address == sensor::AddressRegister) {
        if (value < modbus::LowestStation || value > modbus::HighestStation)
            return ModbusException::IllegalDataValue;
        // The range check must come before this cast, which would otherwise turn 257 into station
        // 1.
        m_station = static_cast<std::uint8_t>(value);
        return std::nullopt;
    }
    const auto written = sensor::parameterWrittenAt(address);
    if (!written)
        return ModbusException::IllegalDataAddress;
    const auto p = Parameter(*written);
    // The hardware range must be one the probe has; the other parameters take any value.
    const sensor::ParameterInfo &range = sensor::parameterInfo(Parameter::HardwareRange);
    if (p == Parameter::HardwareRange && (value < range.lowest || value > range.highest))
        return ModbusException::IllegalDataValue;
    m_parameters[std::size_t(p)] = value;
    return std::nullopt;
}

double Sensor::reportedMoisture(Conditions soil) const
{
    // The probe saturates at the full scale of its hardware range.
    const double raw = std::min(soil.moisturePercent,
                                sensor::fullScalePercent(parameter(Parameter::HardwareRange)));
    // Scaling follows the saturation, so a scale above 1 can still report more than the range's
    // full scale, up to the maximum.
    const double scaled = raw * value(Parameter::MoistureScale) + value(Parameter::MoistureOffset);
    // Applied in this order, the maximum wins when an operator sets it below the minimum.
    return std::min(std::max(scaled, value(Parameter::MoistureMin)), value(Parameter::MoistureMax));
}

double Sensor::reportedTemperature(Conditions soil) const
{
    // The correction works on ohms, before the conversion to degrees. With the default error and a
    // slope of 1 and offset of 0, soil at 20 °C has 107.70 ohm, is measured as 108.22 and reported
    // as about 21.35 °C. A slope of 1 / gain with an offset of -offsetOhm / gain cancels the
    // error, but for rounding.
    return pt100Temperature(value(Parameter::TempSlope) * measuredResistance(soil) +
                            value(Parameter::TempOffset));
}

double Sensor::measuredResistance(Conditions soil) const
{
    const double ohm = m_error.gain * pt100Resistance(soil.temperatureCelsius) + m_error.offsetOhm;
    return std::round(ohm * sensor::HundredthsPerUnit) / sensor::HundredthsPerUnit;
}

} // namespace sim
