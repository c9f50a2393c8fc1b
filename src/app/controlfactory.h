// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about/about.h"
#include "controltable.h"

#include <vector>

class QWidget;

namespace app {

// The family the window was designed in, 宋体; where the platform lacks it, the nearest CJK serif
// it has, by its own name, so that no text looks for a font under a name the platform does not
// know and then for its fallbacks.
QString windowFamily();

// A control's caption or initial text; the footer's names the maker.
QString captionOf(const ControlRow &row, const about::Maker &maker);

// Creates every control of the window from the control table, each with its control name as
// objectName; the controls come in the order of the table's rows.
std::vector<QWidget *> createControls(QWidget *window);

} // namespace app
