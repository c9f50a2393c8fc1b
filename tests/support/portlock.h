// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where Qt keeps the lock of a device it opened: /dev/pts/3 is /run/lock/LCK..pts_3.
inline QString portLockPath(const QString &device)
{
    return QStringLiteral("/run/lock/LCK..") +
           QString(device).remove(0, 5).replace(QLatin1Char('/'), QLatin1Char('_'));
}
