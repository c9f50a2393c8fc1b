// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace app {

// Qt's own words in the window's Chinese: the file dialogs' "Look in" and "File name", the
// buttons of its boxes, the serial port's messages. Debian's qt6-translations-l10n installs them
// where Qt looks for translations; without it they stay English. Call once the application
// object exists.
void installQtChinese(QCoreApplication &application);

} // namespace app
