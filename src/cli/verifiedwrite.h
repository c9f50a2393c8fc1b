// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exitstatus.h"
#include "modbus/request.h"
#include "sensor/parameters.h"

#include <QString>
#include <cstdint>

namespace cli {

class Session;

// The register value a typed parameter value is written as, converted as the window converts it
// and held against the sensor's documented range. Throws UsageError when it does not fit;
// typedText names the value in the message.
std::uint16_t parameterRegisterValueOrRefuse(sensor::Parameter p, double typed,
                                             const QString &typedText);

modbus::RequestHead parameterWriteHead(std::uint8_t station, sensor::Parameter p,
                                       std::uint16_t value);

// What became of a write, as far as the line tells.
enum class WriteState
{
    Confirmed,    // echoed, and read back where it can be
    Refused,      // an exception, or the sensor holds another value
    NotConfirmed, // sent, but its echo or its read-back did not come: it may have been taken
    NotSent       // nothing went out: no sensor showed, or the command was stopped before
};

struct WriteResult
{
    ExitStatus status;
    WriteState state;
};

// Writes the parameter, checks the echo, reads the register back and compares; a parameter that
// cannot be read back is written only once a read has shown a sensor at the station. Tells what
// was written, or what went wrong and why: a write whose echo did not come is not confirmed, and
// the sensor may have taken it.
WriteResult writeVerified(Session &session, sensor::Parameter p, std::uint16_t value);

} // namespace cli
