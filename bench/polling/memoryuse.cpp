// SPDX-License-Identifier: GPL-3.0-or-later
#include "memoryuse.h"

#include <QFile>

namespace {

// Drops the key, trims the tab and padding, and keeps the first word, so the sample line yields
// 31240; text that isn't a number yields 0.
long long kibOf(const QByteArray &line, const QByteArray &key)
{
    // "VmRSS:	   31240 kB"
    return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
}

} // namespace

MemoryUse memoryUse()
{
    MemoryUse use;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return use;
    // Files under /proc report size 0, so a loop on atEnd() could stop before reading anything; a
    // figure whose line is absent stays -1.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            use.rssKiB = kibOf(line, "VmRSS:");
        else if (line.startsWith("VmHWM:"))
            use.peakKiB = kibOf(line, "VmHWM:");
    }
    return use;
}
