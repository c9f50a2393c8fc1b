/*
 * Decodes a request's start register and count, refusing requests that are not holding register
 * reads.
 */
#include "registers.h"

#include "modbus/rtubytes.h"

namespace diagnostics {

std::optional<RegisterSpan> readSpan(const modbus::RequestFrame &request)
{
    if (request[1] != modbus::ReadHoldingRegisters)
        return std::nullopt;
    // High byte first: 01 02 gives 258.
    return RegisterSpan{request[2] << 8 | request[3], request[4] << 8 | request[5]};
}

} // namespace diagnostics
