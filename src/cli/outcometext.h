#pragma once

#include "master/master.h"

#include <QString>

namespace cli {

// How a request ended, in English: what went wrong and why, with the fix where one is known.
QString failureText(const master::Request &request, const master::Outcome &outcome);

// One word for a row's status: ok, timeout, crc, wrong-station, wrong-function, wrong-length,
// not-echo, oversized, line-lost, or the exception's name, illegal-data-address.
QString statusWord(const master::Outcome &outcome);

} // namespace cli
