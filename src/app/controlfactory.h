#pragma once

#include <QHash>
#include <QString>

class QWidget;

// Creates every control of the window from the control table, each with its control name as
// objectName, and returns them by name.
QHash<QString, QWidget *> createControls(QWidget *window);
