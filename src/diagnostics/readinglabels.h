// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace diagnostics {

// The labels of a measurement's two values, the report's columns and the trend's axes: "水分(%)",
// "温度(℃)".
QString moistureLabel();
QString temperatureLabel();

} // namespace diagnostics
