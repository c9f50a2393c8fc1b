// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace serial {

// The tool's own folder for comm.set and the ports/ links: $XDG_CONFIG_HOME/hv7140k-tool,
// by default ~/.config/hv7140k-tool.
QString settingsFolder();

// The folder of comm.set: the settings folder. On Windows the program's own folder instead,
// where a comm.set is there and the folder is writable, as the portable zip is.
QString commSettingsFolder();

// Port numbers run from 1 ("COM1") to this.
inline constexpr int HighestPortNumber = 255;
// The window's port list offers COM1 to this.
inline constexpr int WindowPortCount = 16;

// The number of a port name, 4 for "COM4"; nothing for another name or a number outside
// 1..HighestPortNumber.
std::optional<int> portNumberOf(const QString &name);

// Where the link of port number n lies in the settings folder, ports/COMn, whether or not it
// is there.
QString portLinkPath(int n);

// What a port number opens.
struct PortDevice
{
    QString name;   // "COM4"
    QString device; // the device to open
    QString link;   // ports/COMn when the device is what it points at; empty otherwise
};

// The device a ports/COMn link leads to now, even when that is not there (its adapter unplugged),
// or the device server's address it holds (tcp://HOST:PORT); nothing where there is no link.
std::optional<QString> linkTarget(const QString &link);

// The device that port number n stands for. Where the settings folder holds ports/COMn (normally
// a link to /dev/ttyUSB0 or a /dev/serial/by-id name), what that points at, even when it is not
// there: an adapter unplugged does not make the port another one. Otherwise the platform's own
// name. Nothing for a number outside 1..HighestPortNumber.
std::optional<PortDevice> portDevice(int n);
// Its device alone.
std::optional<QString> devicePathForPort(int n);

// The ports/COMn links of the settings folder by port number, with the devices they point at
// (empty for a link that points nowhere) or the device servers' addresses.
QMap<int, QString> linkedPorts();

} // namespace serial
