// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exitstatus.h"
#include "master/master.h"

#include <QString>

namespace cli {

// How a request ended, in English: what went wrong and why, with the fix where one is known.
QString failureText(const master::Request &request, const master::Outcome &outcome);

// One word for a row's status: ok, timeout, late, echo, collision, crc, wrong-station,
// wrong-function, wrong-length, not-echo, oversized, bad-header, wrong-transaction, line-lost,
// interrupted, or the exception's name, illegal-data-address.
QString statusWord(const master::Outcome &outcome);

// The exit status of a command that ends with this outcome.
ExitStatus exitStatusOf(const master::Outcome &outcome);

// What the line echoing the request means, for every command that meets it.
QString echoText();

} // namespace cli
