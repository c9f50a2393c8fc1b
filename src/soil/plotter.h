// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtPlugin>

namespace soil {

// What a calibration's plot shows, x the sensor's reading and y the reference, both in percent.
struct Figure
{
    QList<QPointF> samples;
    QList<QPointF> curve; // the fitted curve, a point every so often over the plot's readings
    QString title;
};

// Draws a figure, made by the soil plot plugin: only soil fit --plot loads it, and with it the
// graphics library, so that no other start of the command line does.
class Plotter
{
public:
    virtual ~Plotter() = default;

    // The samples, the curve and the 1:1 line, with the axes and their titles, as a PNG; empty,
    // with why, when it cannot be drawn.
    virtual QByteArray png(const Figure &figure, QString *why) = 0;
};

} // namespace soil

#define HV_SOIL_PLOTTER_IID "io.github.hv7140k.SoilPlotter/1"
Q_DECLARE_INTERFACE(soil::Plotter, HV_SOIL_PLOTTER_IID)
