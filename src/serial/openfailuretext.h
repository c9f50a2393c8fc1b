// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace serial {

struct OpenFailure;

// Why a port did not open, in the window's language, with the fix where one is known.
QString openFailureText(const OpenFailure &failure);
// A port whose device is gone, its adapter pulled out or not plugged in, and that the window
// takes up again by itself once it is back.
QString adapterGoneText(const QString &port);
// "COM4（/dev/ttyUSB0）", or the device alone where no port name chose it.
QString portText(const QString &port, const QString &device);

} // namespace serial
