#include "registers.h"

#include "modbus/rtubytes.h"

std::optional<RegisterSpan> readSpan(const RequestFrame &request)
{
    if (request[1] != ReadHoldingRegisters)
        return std::nullopt;
    return RegisterSpan{request[2] << 8 | request[3], request[4] << 8 | request[5]};
}

std::optional<int> writtenParameter(std::uint16_t reg)
{
    for (int i = 0; i < sensor::ParameterCount; ++i)
        if (reg == sensor::parameterWriteRegister(i))
            return i;
    return std::nullopt;
}
