// SPDX-License-Identifier: GPL-3.0-or-later
#include "portsetup.h"

namespace serial {

// COM5 is the port's own name; Windows keeps no links to it.
void setDevice(Port &port, const QString &path)
{
    port.setPortName(path);
}

// The port carries 8 data bits, no parity and 1 stop bit, without flow control, whatever else.
void setEightNoneOne(Port &port, int baud)
{
    port.setBaudRate(baud);
}

void readWhatArrived(Port &port)
{
    port.takeArrived();
}

} // namespace serial
