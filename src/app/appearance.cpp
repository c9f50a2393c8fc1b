// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance.h"

#include <QApplication>

namespace app {

// Sets application-wide defaults for widgets; a cursor flash time of zero disables blinking.
void applyToolAppearance()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setCursorFlashTime(0);
}

} // namespace app
