// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soil/plotter.h"

#include <QObject>

namespace soil::plot {

// Offers the cairo drawing as a Qt plugin, which a loader can cast to the soil::Plotter interface.
class CairoPlotter : public QObject, public Plotter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HV_SOIL_PLOTTER_IID)
    Q_INTERFACES(soil::Plotter)

public:
    QByteArray png(const Figure &figure, QString *why) override;
};

} // namespace soil::plot
