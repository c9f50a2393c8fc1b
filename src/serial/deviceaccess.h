// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>

namespace serial {

// The group that serial ports are normally given to, whose members may use them.
inline constexpr QLatin1String SerialPortGroup("dialout");

// Whether this user may open the device for reading and writing.
bool mayReadAndWrite(const QString &device);

// The group to join so as to open the device: its group where that may read and write it.
// Empty where its group may not, so that joining it would not help.
QString groupThatMayOpen(const QString &device);

} // namespace serial
