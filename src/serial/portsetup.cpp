// SPDX-License-Identifier: GPL-3.0-or-later
#include "portsetup.h"

#include "portinfo.h"

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#endif

namespace serial {

void setDevice(QSerialPort &port, const QString &path)
{
    port.setPortName(canonicalDevice(path));
}

void setEightNoneOne(QSerialPort &port, int baud)
{
    // On a closed port these settings are kept and applied by open().
    port.setBaudRate(baud);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

void readWhatArrived(QSerialPort &port)
{
#ifdef Q_OS_UNIX
    int received = 0;
    // FIONREAD counts the waiting bytes without taking them; the wait of 0 ms then moves them into
    // the port's buffer, for the caller to read from there.
    if (port.isOpen() && ::ioctl(int(port.handle()), FIONREAD, &received) == 0 && received > 0)
        port.waitForReadyRead(0);
#else
    Q_UNUSED(port);
#endif
}

} // namespace serial
