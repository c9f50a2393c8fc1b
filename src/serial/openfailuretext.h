// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace serial {

struct OpenFailure;

// Why a port did not open, in the language of the installed translation, with the fix where
// one is known; the port's name is the caller's to add.
QString reasonText(const OpenFailure &failure);
// The same for the window, which names the port where a link led to a device that is gone.
QString openFailureText(const OpenFailure &failure);
// A port whose device is gone, its adapter pulled out or not plugged in, and that the window
// takes up again by itself once it is back.
QString adapterGoneText(const QString &port);
// A port linked to a device server, open: "COM4 经网络连接串口服务器 tcp://192.168.1.20:4001".
QString serverText(const QString &port, const QString &address);
// "COM4（/dev/ttyUSB0）", or the device alone where no port name chose it or the name is the
// device's own (Windows' COM4).
QString portText(const QString &port, const QString &device);

} // namespace serial
