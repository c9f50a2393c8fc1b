// SPDX-License-Identifier: GPL-3.0-or-later
#include "procstatus.h"

#include <QFile>

// Scans the status text line by line for the counter; answers -1 if the file cannot be opened or
// lacks the line.
long long voluntarySwitches()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = "voluntary_ctxt_switches:";
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().toLongLong();
    return -1;
}
