#include "registers.h"

#include "modbus/rtubytes.h"

std::optional<RegisterSpan> readSpan(const RequestFrame &request)
{
    if (request[1] != ReadHoldingRegisters)
        return std::nullopt;
    return RegisterSpan{request[2] << 8 | request[3], request[4] << 8 | request[5]};
}
