// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace meaning {

// The standard Modbus exception codes by name, in both the languages the programs speak.
struct ExceptionName
{
    std::uint8_t code;
    const char *english; // "illegal data address"
    const char *chinese; // "非法数据地址", UTF-8
};

// Nothing for a code the standard does not name.
const ExceptionName *exceptionName(std::uint8_t code);

} // namespace meaning
