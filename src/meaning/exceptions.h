// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace meaning {

// The name of a standard Modbus exception, in the language of the installed translation: the
// Chinese source text without one, the English catalogue's words with it ("illegal data
// address"). Empty for a code the standard does not name.
QString exceptionName(std::uint8_t code);

// The exception reply told by its code and name: "异常应答 02 非法数据地址", in English "exception
// 02 (illegal data address)"; a code the standard does not name is told as unknown.
QString exceptionText(std::uint8_t code);

// The exception as a word that scripts match ("illegal-data-address"), the same in every
// language. Empty for a code the standard does not name.
QString exceptionWord(std::uint8_t code);

} // namespace meaning
