// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// Where the HV7140K keeps what it measures and what it is set to.
namespace sensor {

// Holding registers, read with function 3.
inline constexpr std::uint16_t MoistureRegister = 0;
inline constexpr std::uint16_t TemperatureRegister = 1;
// Parameters 0 to 5 follow at 2 to 7.
inline constexpr std::uint16_t FirstParameterRegister = 2;
// The PT100 resistance the sensor measures. Parameter 6, the hardware range, is written but has
// no register of its own to read: a read at 2 + 6 lands here and gives the resistance.
inline constexpr std::uint16_t ResistanceRegister = 8;
inline constexpr int ReadableRegisters = 9;

inline constexpr int ParameterCount = 7;

// Parameters are written with function 6 into a block of their own, two addresses apart.
inline constexpr std::uint16_t ParameterWriteBlock = 0x0A00;
// The station address, written with function 6.
inline constexpr std::uint16_t AddressRegister = 0x0B00;
// A read sent to this station is answered by the sensor whatever its own address, with its own
// address in the reply: the way to find a forgotten one.
inline constexpr std::uint8_t QueryStation = 250;

// Parameter i is read this many registers after the start register (0 on a sensor as shipped).
constexpr int parameterReadOffset(int i)
{
    return FirstParameterRegister + i;
}

// Whether parameter i has a register to be read back from: all but the hardware range.
constexpr bool parameterReadable(int i)
{
    return parameterReadOffset(i) < ResistanceRegister;
}

// The parameter a read register holds, counted from register 0, if any.
constexpr std::optional<int> parameterReadAt(int reg)
{
    const int i = reg - FirstParameterRegister;
    if (i < 0 || i >= ParameterCount || !parameterReadable(i))
        return std::nullopt;
    return i;
}

constexpr std::uint16_t parameterWriteRegister(int i)
{
    return static_cast<std::uint16_t>(ParameterWriteBlock + 2 * i);
}

// The parameter that a write to this register sets, if any.
constexpr std::optional<int> parameterWrittenAt(int reg)
{
    const int offset = reg - ParameterWriteBlock;
    if (offset < 0 || offset % 2 != 0 || offset / 2 >= ParameterCount)
        return std::nullopt;
    return offset / 2;
}

} // namespace sensor
