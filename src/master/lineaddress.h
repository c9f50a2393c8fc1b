// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/networkaddress.h"
#include "serial/portnames.h"

#include <QString>
#include <optional>

namespace master {

// Where a line to the sensor leads: a serial device, or a device server on TCP that carries the
// RTU frames as they are (tcp://) or speaks Modbus TCP (modbus-tcp://).
struct LineAddress
{
    QString device;      // a serial device to open; empty for TCP
    QString host;        // TCP
    quint16 tcpPort = 0; // TCP
    QString name;        // as a person recognises it: "COM4 (/dev/ttyUSB0)", "tcp://gw:4001"
    QString link = {};   // the ports/COMn link a port number's device was found through, if any
    QString port = {};   // the window's port name it was chosen by, "COM4"; empty for a path
    bool modbusTcp = false;

    bool isTcp() const { return device.isEmpty(); }
};

using serial::ModbusTcpPort;

// Port COMn of the window, which leads to device.
LineAddress portAddress(int n, const QString &device);
LineAddress portAddress(const serial::PortDevice &port);

// The same line once more, after it failed: a port's link followed anew, since an adapter
// plugged back in may be another device behind it. Nothing, with the reason in *error, where the
// link has gone: the platform's port of that number would be another port.
std::optional<LineAddress> lineAddressAgain(const LineAddress &address, QString *error);

// Reads a port as given: tcp://HOST:PORT, modbus-tcp://HOST[:PORT], COMn (found as the window finds
// it) or a device path. Nothing, with the reason in *error, for text that names none of them.
std::optional<LineAddress> lineAddress(const QString &text, QString *error);

} // namespace master
