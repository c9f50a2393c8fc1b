// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controltable.h"

#include <vector>

class QWidget;

namespace app {

// Creates every control of the window from the control table, each with its control name as
// objectName; the controls come in the order of the table's rows.
std::vector<QWidget *> createControls(QWidget *window);

} // namespace app
