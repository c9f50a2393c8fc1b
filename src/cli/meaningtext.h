// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meaning/frame.h"

#include <QString>
#include <cstdint>

// What the traffic means in the sensor's own terms, in the command line's English.
namespace cli {

// "exception 02 (illegal data address)"; the name only for a standard code.
QString exceptionText(std::uint8_t code);

// "read 2 registers from 0, station 1".
QString describe(const meaning::Request &request);
// "moisture 33.33 %, temperature 22.34 °C", "echo, station 1 takes it"; empty when it tells
// nothing.
QString describe(const meaning::Reply &reply);

} // namespace cli
