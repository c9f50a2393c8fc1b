// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options.h"

#include <QIODevice>
#include <QString>
#include <memory>

namespace sim {

// The line the sensor serves, open: a fresh pseudo-terminal, the serial port of --device or the
// bus of --tcp, or the gateway of --modbus-tcp. Nothing, with the reason in *error, when it cannot
// be opened; *path is what a peer opens.
std::unique_ptr<QIODevice> openLine(const SimOptions &options, QString *path, QString *error);

} // namespace sim
