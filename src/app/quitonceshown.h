// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace app {

// For start-up measurements: quits the application as soon as the window has painted its first
// frame, fonts, images and all.
void quitOnceShown(QWidget &window);

} // namespace app
