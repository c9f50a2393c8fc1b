// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/lineaddress.h"

#include <QString>

namespace cli {

// The line as a topic level, the same on every start: the window's port name it was chosen by
// ("COM4"), the device's own name ("ttyUSB0", "pts_3" for a pty, whose number alone says
// nothing), or the device server's address ("gw_4001").
QString lineTopicName(const master::LineAddress &address);

} // namespace cli
