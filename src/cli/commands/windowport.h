// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

namespace cli {

// How to point the window at a device found: which of its ports COM1 to COM16 already opens it
// (a ports/COMn link to it, or /dev/ttyS<n-1> itself), or the ports link command for the first
// free one that is not in *promised, which then holds it: two finds are not told the same port.
QString windowAdvice(const QString &device, const QString &byIdName, int baud, QSet<int> *promised);

} // namespace cli
