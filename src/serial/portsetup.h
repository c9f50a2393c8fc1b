// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/port.h"

namespace serial {

// The port is to open the device the path leads to, under the device's own name: its lock is
// keyed on that name, so that two links to one device lead to the one lock, and a program that
// opened the device by its name, or by a link of its own, holds the lock this one asks for.
void setDevice(Port &port, const QString &path);

// Every line here carries 8 data bits, no parity and 1 stop bit, without flow control: the
// port is set so before it opens.
void setEightNoneOne(Port &port, int baud);

// Qt reads what the device received only when the event loop comes round; asked first, the
// device hands it over now. Asked with nothing there, Qt would report its wait as an error, so
// it is asked only when the device holds bytes.
void readWhatArrived(Port &port);

} // namespace serial
