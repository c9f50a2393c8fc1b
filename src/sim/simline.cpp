// SPDX-License-Identifier: GPL-3.0-or-later
#include "simline.h"

#include "modbustcpserver.h"
#include "ptydevice.h"
#include "serial/portsetup.h"
#include "tcpbus.h"

#include <QSerialPort>

namespace sim {

// Tries the choices in a fixed order, and the first that fits decides: a failure there is
// returned, with no fall back to the next. The caller owns the device, which is already open.
std::unique_ptr<QIODevice> openLine(const SimOptions &options, QString *path, QString *error)
{
    if (options.tcpPort && options.modbusTcp) {
        auto server = std::make_unique<ModbusTcpServer>();
        if (!server->listen(QHostAddress(options.tcpHost), *options.tcpPort)) {
            *error = server->errorString();
            return nullptr;
        }
        *path = server->url();
        return server;
    }
    // Tests whether a port was given, not its value, so port 0, which lets the system choose, also
    // counts.
    if (options.tcpPort) {
        auto bus = std::make_unique<TcpBus>();
        if (!bus->listen(QHostAddress(options.tcpHost), *options.tcpPort)) {
            *error = bus->errorString();
            return nullptr;
        }
        *path = bus->url();
        return bus;
    }
    if (options.device.isEmpty()) {
        auto pty = std::make_unique<PtyDevice>();
        if (!pty->create()) {
            *error = pty->errorString();
            return nullptr;
        }
        *path = pty->slavePath();
        return pty;
    }
    // Device and settings are set before opening, so the port starts out at the right rate and
    // format.
    auto port = std::make_unique<QSerialPort>();
    serial::setDevice(*port, options.device);
    serial::setEightNoneOne(*port, options.baud);
    if (!port->open(QIODevice::ReadWrite)) {
        *error = options.device + QStringLiteral(": ") + port->errorString();
        return nullptr;
    }
    *path = options.device;
    return port;
}

} // namespace sim
