// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace fieldtext {

// A whole number of hundredths or ten-thousandths as fixed-point text with a minimum of integer
// digits: decimalText(-200, 2, 2) is "-02.00" ("#00.00"), decimalText(10000, 4, 1) is "1.0000"
// ("#0.0000"). Integer arithmetic, so no digit is ever lost to rounding.
QString decimalText(long long scaled, int decimals, int minIntegerDigits);

} // namespace fieldtext
