// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "servicereport.h"

namespace operations {
class Form;
}

namespace serial {
class SerialLine;
struct CommSettings;
} // namespace serial

namespace diagnostics {

// The report's facts from the window's fields, the line and the port settings, taken now.
ServiceFacts serviceFacts(const operations::Form &form, const serial::SerialLine &line,
                          const serial::CommSettings &settings);

} // namespace diagnostics
