// SPDX-License-Identifier: GPL-3.0-or-later
#include "readinglabels.h"

#include <QCoreApplication>

namespace diagnostics {

// Gives the two measured values one translated wording each, so that table columns and axes agree.
QString moistureLabel()
{
    return QCoreApplication::translate("diagnostics::Readings", "水分(%)");
}

QString temperatureLabel()
{
    return QCoreApplication::translate("diagnostics::Readings", "温度(℃)");
}

} // namespace diagnostics
