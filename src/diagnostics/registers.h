#pragma once

#include "modbus/request.h"
#include "sensor/reading.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace diagnostics {

// What replies to reads say of the sensor's registers. The helpers every measurement goes through
// are inline: the log runs them for every reply.

// A read of holding registers: where it starts and how many it reads.
struct RegisterSpan
{
    int start;
    int count;
    bool holds(int reg) const { return reg >= start && reg < start + count; }
};

// Nothing for a request that reads no holding registers.
std::optional<RegisterSpan> readSpan(const modbus::RequestFrame &request);

// Register reg as the reply to the read carries it, if the read covers it and the reply holds
// its two bytes: after station, function and byte count, two bytes a register.
inline std::optional<std::uint16_t> repliedRegister(const RegisterSpan &span, QByteArrayView reply,
                                                    int reg)
{
    const qsizetype high = 3 + 2 * qsizetype(reg - span.start);
    if (!span.holds(reg) || reply.size() < high + 2)
        return std::nullopt;
    return std::uint16_t(std::uint8_t(reply[high]) << 8 | std::uint8_t(reply[high + 1]));
}

// A read that covers moisture and temperature: what the window's measurement sends.
inline bool coversMeasurement(const RegisterSpan &span)
{
    return span.holds(sensor::MoistureRegister) && span.holds(sensor::TemperatureRegister);
}

struct MeasuredValues
{
    std::optional<double> moisturePercent;
    std::optional<double> temperatureCelsius;
};

inline MeasuredValues measuredValues(const RegisterSpan &span, QByteArrayView reply)
{
    MeasuredValues values;
    if (const auto raw = repliedRegister(span, reply, sensor::MoistureRegister))
        values.moisturePercent = sensor::moisturePercentOf(*raw);
    if (const auto raw = repliedRegister(span, reply, sensor::TemperatureRegister))
        values.temperatureCelsius = sensor::temperatureCelsiusOf(*raw);
    return values;
}

} // namespace diagnostics
