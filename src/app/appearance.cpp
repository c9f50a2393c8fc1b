#include "appearance.h"

#include <QApplication>

void applyToolAppearance()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setCursorFlashTime(0);
}
