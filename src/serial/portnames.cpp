// SPDX-License-Identifier: GPL-3.0-or-later
#include "portnames.h"

#include <algorithm>

namespace serial {

std::optional<int> portNumberOf(const QString &name)
{
    // The min keeps the slice within a short name: "CO" leaves no digits and is refused below.
    const QStringView digits = QStringView(name).sliced(std::min<qsizetype>(3, name.size()));
    const bool numbered =
        name.startsWith(QLatin1String("COM")) && !digits.isEmpty() && digits[0] != u'0' &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Digits too many for an int convert to 0, which the range check then refuses.
    const int n = numbered ? digits.toInt() : 0;
    if (n < 1 || n > HighestPortNumber)
        return std::nullopt;
    return n;
}

QString portLinkPath(int n)
{
    return settingsFolder() + QStringLiteral("/ports/COM%1").arg(n);
}

// Empty only when n is out of range, as portDevice() answers for every number within it.
std::optional<QString> devicePathForPort(int n)
{
    const auto port = portDevice(n);
    return port ? std::optional<QString>(port->device) : std::nullopt;
}

} // namespace serial
