#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace serial {

// The tool's own folder for comm.set and the ports/ links: $XDG_CONFIG_HOME/hv7140k-tool,
// by default ~/.config/hv7140k-tool.
QString settingsFolder();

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

// The device that port number n stands for: what ports/COMn in the settings folder points at,
// if it exists (normally a link to /dev/ttyUSB0 or similar); otherwise the platform's own name.
// Nothing for a number outside 1..HighestPortNumber.
std::optional<QString> devicePathForPort(int n);

// The ports/COMn links of the settings folder by port number, with the devices they point at
// (empty for a link that points nowhere).
QMap<int, QString> linkedPorts();

} // namespace serial
