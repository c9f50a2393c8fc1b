// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The serial port under the lines: Qt Serial Port's, and on Windows, where Qt Serial Port is not
// at hand, the program's own over Win32, with the part of QSerialPort's interface the lines use.
#ifdef Q_OS_WIN
#include "serial/comport.h"
namespace serial {
using Port = ComPort;
}
#else
#include <QSerialPort>
namespace serial {
using Port = QSerialPort;
}
#endif
