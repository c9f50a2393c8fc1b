#pragma once

#include "conditions.h"
#include "rtubytes.h"

#include <array>
#include <cstdint>
#include <optional>

// The error of the sensor's own resistance measurement: it reports gain × R + offset for a
// PT100 of true resistance R, until a two-point calibration corrects it.
struct Pt100Error
{
    double gain = 1.003;
    double offsetOhm = 0.2;
};

// The sensor behind its registers: what it reports for given soil conditions, and what its
// configuration parameters and station address are.
//
// Holding registers for reading: 0 moisture in hundredths of a percent; 1 temperature in
// hundredths of a degree, two's complement; 2 to 7 parameters 0 to 5; 8 the measured PT100
// resistance in hundredths of an ohm (the tool also reads parameter 6 there). Writes: parameter
// i at 0x0A00 + 2 × i, the station address at 0x0B00.
class Sensor
{
public:
    enum Parameter
    {
        MoistureScale,
        MoistureOffset,
        MoistureMax,
        MoistureMin,
        TempSlopeLA,
        TempOffsetOF,
        HardwareRange,
        ParameterCount
    };
    static constexpr int RegisterCount = 9;
    static constexpr std::uint16_t ParameterBlock = 0x0A00;
    static constexpr std::uint16_t StationRegister = 0x0B00;

    Sensor(std::uint8_t station, Pt100Error error);

    std::uint8_t station() const { return m_station; }
    std::uint16_t parameter(Parameter p) const { return m_parameters[p]; }

    // Register 0 to RegisterCount - 1.
    std::uint16_t readRegister(int address, Conditions soil) const;

    // Nothing when the write is taken, otherwise why it is refused.
    std::optional<ModbusException> writeRegister(std::uint16_t address, std::uint16_t value);

    double reportedMoisture(Conditions soil) const;
    double reportedTemperature(Conditions soil) const;
    // The resistance the sensor measures, to the hundredth of an ohm it resolves.
    double measuredResistance(Conditions soil) const;

private:
    std::uint8_t m_station;
    Pt100Error m_error;
    std::array<std::uint16_t, ParameterCount> m_parameters{10000, 0, 10000, 0, 10000, 5000, 1};
};
