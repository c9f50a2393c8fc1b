#pragma once

#include <QString>

// The tool's own folder for comm.set and the ports/ links: $XDG_CONFIG_HOME/hv7140k-tool,
// by default ~/.config/hv7140k-tool.
QString settingsFolder();

// The device that port number n stands for: what ports/COMn in the settings folder points at,
// if it exists (normally a link to /dev/ttyUSB0 or similar); otherwise the platform's own name.
QString devicePathForPort(int n);
