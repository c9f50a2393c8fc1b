// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// The tool's look on every platform: the classic style its fixed layout was designed for, whose
// frames are plain etched lines that labels sit on without seams, and a steady text cursor, so
// that a window left idle wakes nothing. Call once the application object exists.
void applyToolAppearance();

} // namespace app
