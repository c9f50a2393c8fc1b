// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowport.h"

#include "serial/portinfo.h"
#include "serial/portnames.h"

#include <QFileInfo>
#include <optional>

namespace cli {

using serial::canonicalDevice;
using serial::devicePathForPort;
using serial::WindowPortCount;

namespace {

// The lowest COM number whose existing device path leads to this device, or nothing. Both sides
// are compared in canonical form, so a link and the device it points at can match.
std::optional<int> windowPortOf(const QString &device)
{
    const QString wanted = canonicalDevice(device);
    for (int n = 1; n <= WindowPortCount; ++n) {
        const auto path = devicePathForPort(n);
        if (path && QFileInfo::exists(*path) && canonicalDevice(*path) == wanted)
            return n;
    }
    return std::nullopt;
}

} // namespace

// Advises by the first case that fits: the device already has a COM number, a free number can be
// linked to it, or none is free. Pass the same promised set for all devices of one listing, so
// that two of them are not offered the same number.
QString windowAdvice(const QString &device, const QString &byIdName, int baud, QSet<int> *promised)
{
    if (const auto n = windowPortOf(device))
        return QStringLiteral("The window finds %1 as COM%2 at %3 baud.")
            .arg(device)
            .arg(*n)
            .arg(baud);
    for (int n = 1; n <= WindowPortCount; ++n) {
        const auto path = devicePathForPort(n);
        const QFileInfo link(serial::portLinkPath(n));
        // isSymLink is asked as well because exists follows the link and is false for one whose
        // target is gone, such as an unplugged adapter; that number still counts as taken.
        if (link.isSymLink() || link.exists() || !path || QFileInfo::exists(*path) ||
            promised->contains(n))
            continue;
        promised->insert(n);
        return QStringLiteral("Point the window's COM%1 at %2, then choose %3 baud there:\n"
                              "  hv7140k ports link COM%1 %4")
            .arg(n)
            .arg(device)
            .arg(baud)
            .arg(byIdName.isEmpty() ? device : byIdName);
    }
    return QStringLiteral("Every port of the window is taken: point one at %1 with hv7140k ports "
                          "link COMn %1, then choose %2 baud there.")
        .arg(byIdName.isEmpty() ? device : byIdName)
        .arg(baud);
}

} // namespace cli
