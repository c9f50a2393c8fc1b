// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controltable.h"

namespace station {
class Station;
}

namespace app {

// Runs the station's operation a button of the control table stands for. "保存设置" is the port
// settings', not the station's: it does nothing here.
void runOperation(station::Station &station, Button button);

} // namespace app
