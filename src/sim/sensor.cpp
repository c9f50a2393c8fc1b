#include "sensor.h"

#include "pt100.h"

#include <algorithm>
#include <cmath>

namespace {

// A reading in hundredths, held within what its register can carry.
long hundredths(double value, double lowest, double highest)
{
    return std::lround(std::clamp(value * 100, lowest, highest));
}

} // namespace

Sensor::Sensor(std::uint8_t station, Pt100Error error) : m_station(station), m_error(error) {}

std::uint16_t Sensor::readRegister(int address, Conditions soil) const
{
    switch (address) {
    case 0:
        return static_cast<std::uint16_t>(hundredths(reportedMoisture(soil), 0, 65535));
    case 1:
        return static_cast<std::uint16_t>(
            static_cast<std::int16_t>(hundredths(reportedTemperature(soil), -32768, 32767)));
    case RegisterCount - 1:
        return static_cast<std::uint16_t>(hundredths(measuredResistance(soil), 0, 65535));
    default:
        return m_parameters[std::size_t(address - 2)];
    }
}

std::optional<ModbusException> Sensor::writeRegister(std::uint16_t address, std::uint16_t value)
{
    if (address == StationRegister) {
        if (value < 1 || value > 247)
            return ModbusException::IllegalDataValue;
        m_station = static_cast<std::uint8_t>(value);
        return std::nullopt;
    }
    const int offset = address - ParameterBlock;
    if (offset < 0 || offset % 2 != 0 || offset / 2 >= ParameterCount)
        return ModbusException::IllegalDataAddress;
    const int p = offset / 2;
    if (p == HardwareRange && (value < 1 || value > 3))
        return ModbusException::IllegalDataValue;
    m_parameters[std::size_t(p)] = value;
    return std::nullopt;
}

double Sensor::reportedMoisture(Conditions soil) const
{
    // Hardware ranges 1, 2 and 3 end at 100, 50 and 25 percent; the probe saturates there.
    const double fullScale = 100.0 / (1 << (m_parameters[HardwareRange] - 1));
    const double raw = std::min(soil.moisturePercent, fullScale);
    const double scaled = raw * m_parameters[MoistureScale] / 10000.0 +
                          static_cast<std::int16_t>(m_parameters[MoistureOffset]) / 100.0;
    // Applied in this order, the maximum wins when an operator sets it below the minimum.
    return std::min(std::max(scaled, m_parameters[MoistureMin] / 100.0),
                    m_parameters[MoistureMax] / 100.0);
}

double Sensor::reportedTemperature(Conditions soil) const
{
    const double slope = m_parameters[TempSlopeLA] / 10000.0;
    const double offsetOhm = (m_parameters[TempOffsetOF] - 5000) / 100.0;
    return pt100Temperature(slope * measuredResistance(soil) + offsetOhm);
}

double Sensor::measuredResistance(Conditions soil) const
{
    const double ohm = m_error.gain * pt100Resistance(soil.temperatureCelsius) + m_error.offsetOhm;
    return std::round(ohm * 100) / 100;
}
