// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soil/calibration.h"

#include <QList>
#include <QString>
#include <optional>

namespace cli {

// The samples, the calibration's curve and the 1:1 line as a PNG at the path, through the soil
// plot plugin, so that only a plot loads the graphics library; nothing answered when the file is
// on the disk, else why.
std::optional<QString> drawSoilPlot(const QString &path, const QList<soil::Point> &points,
                                    const soil::Calibration &calibration);

} // namespace cli
