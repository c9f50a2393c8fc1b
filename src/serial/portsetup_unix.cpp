// SPDX-License-Identifier: GPL-3.0-or-later
#include "portsetup.h"

#include "portinfo.h"

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#endif

namespace serial {

void setDevice(Port &port, const QString &path)
{
    // The name is resolved before opening, since open() uses whatever name is set by then.
    port.setPortName(canonicalDevice(path));
}

void setEightNoneOne(Port &port, int baud)
{
    port.setBaudRate(baud);
    port.setDataBits(Port::Data8);
    port.setParity(Port::NoParity);
    port.setStopBits(Port::OneStop);
    port.setFlowControl(Port::NoFlowControl);
}

void readWhatArrived(Port &port)
{
#ifdef Q_OS_UNIX
    int received = 0;
    // The open check stands first because a closed port has no descriptor to ask. If the query
    // fails or counts 0, nothing is read.
    if (port.isOpen() && ::ioctl(int(port.handle()), FIONREAD, &received) == 0 && received > 0)
        port.waitForReadyRead(0);
#else
    Q_UNUSED(port);
#endif
}

} // namespace serial
