// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptions.h"

#include <algorithm>
#include <iterator>

namespace meaning {

namespace {

// clang-format off
constexpr ExceptionName kNames[] = {
    {0x01, "illegal function", "非法功能"},
    {0x02, "illegal data address", "非法数据地址"},
    {0x03, "illegal data value", "非法数据值"},
    {0x04, "server device failure", "从站设备故障"},
    {0x05, "acknowledge", "确认"},
    {0x06, "server device busy", "从站设备忙"},
    {0x08, "memory parity error", "存储奇偶性差错"},
    {0x0A, "gateway path unavailable", "网关路径不可用"},
    {0x0B, "gateway target device failed to respond", "网关目标设备无响应"},
};
// clang-format on

} // namespace

const ExceptionName *exceptionName(std::uint8_t code)
{
    const auto *found = std::find_if(std::begin(kNames), std::end(kNames),
                                     [code](const ExceptionName &n) { return n.code == code; });
    return found == std::end(kNames) ? nullptr : found;
}

} // namespace meaning
