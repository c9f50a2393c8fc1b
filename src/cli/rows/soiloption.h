// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soil/calibration.h"

#include <QList>
#include <QMap>
#include <cstdint>

namespace cli {

class CommandLine;

// The calibration of each station that has one, by station.
using Calibrations = QMap<std::uint8_t, soil::Calibration>;

// --soil of measure and publish: CAL.json applies to the station the file names, 1=a.json,2=b.json
// maps files to stations. Throws UsageError, the file named, for a file missing or no calibration
// file, or one for a station not among those read; nothing is sent then.
Calibrations soilOption(const CommandLine &commandLine, const QList<std::uint8_t> &stations);

} // namespace cli
