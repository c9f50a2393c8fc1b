// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serial/devicenode.h"
#include "serial/portnames.h"

#include "serial/port.h"
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace serial {

// Where udev names each USB serial adapter by its maker, product and serial number.
inline constexpr QLatin1String ByIdFolder("/dev/serial/by-id");

// What the system tells of a serial device.
struct DeviceInfo
{
    QString path;         // the device node, /dev/ttyUSB0
    QString byIdName;     // its /dev/serial/by-id name, where udev made one
    QString vendor;       // as the adapter names its maker, else its USB vendor id
    QString product;      // as the adapter names itself, else its USB product id
    QString serialNumber; // the adapter's own, where it has one
    QString friendlyName; // Windows' name of the port with its adapter, "USB-SERIAL CH340 (COM5)"
};

DeviceInfo describeDevice(const QString &path);

// The device a path leads to, links followed; the path itself when it leads nowhere.
QString canonicalDevice(const QString &path);

// How the system names an open port's adapter, for the port list's tooltip: its friendly name
// on Windows, whose port names tell nothing of the adapter; empty elsewhere.
QString adapterName(const QString &device);

// The serial devices present: those with a by-id name first, then ttyUSB, ttyACM and the other
// ports, each group in the order of their names.
QList<DeviceInfo> presentDevices();

// Why a device did not open, as far as the system tells.
struct OpenFailure
{
    enum class Kind
    {
        NoSuchDevice,
        NotASerialPort,
        PermissionDenied,
        Busy,
        // A port linked to a device server: the server did not answer, or is no server of the
        // serial line's bytes (a Modbus TCP address, or no whole address).
        ServerSilent,
        NotAnRtuServer,
        Other
    };
    Kind kind = Kind::Other;
    QString port; // the name the device was chosen by where not its own, "COM4"; else empty
    QString link; // the ports/COMn link the device was found through, if it was
    QString device;
    QString systemText;                               // the system's own words
    Port::SerialPortError error = Port::UnknownError; // as Qt classed them
    NonSerialNode node = NonSerialNode::RegularFile;  // not a serial port: what it is
    // Permission denied: the group to join, where joining one helps; else the device's owner,
    // the one who alone may open it, and whether it is a USB adapter, which udev normally gives
    // to the serial port group.
    QString group;
    QString owner;
    bool usbAdapter = false;
    QStringList holders; // busy: the programs holding it, "minicom (pid 1234)", where Linux tells
};

// The port's device is away, its adapter unplugged or its device server not answering: the window
// takes the port up again by itself once it is back.
inline bool isAway(const OpenFailure &failure)
{
    return failure.kind == OpenFailure::Kind::NoSuchDevice ||
           failure.kind == OpenFailure::Kind::ServerSilent;
}

OpenFailure diagnoseOpenFailure(const QString &device, Port::SerialPortError error,
                                const QString &systemText);

// The same port once more, after it went away: its link followed anew, since an adapter plugged
// back in may be another device behind it. Why not, where the link has gone: the platform's port
// of that number would be another port.
std::variant<PortDevice, OpenFailure> portAgain(const PortDevice &port);

// For the command line: the reason as the window words it, after the port's name where there is
// one, with where to look for the right port, and a failure the system alone explains in its
// own words.
QString explanation(const OpenFailure &failure);

} // namespace serial
