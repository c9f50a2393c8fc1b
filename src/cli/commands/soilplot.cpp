// SPDX-License-Identifier: GPL-3.0-or-later
#include "soilplot.h"

#include "files/wholefile.h"
#include "plugins/plugin.h"
#include "soil/plotter.h"

namespace cli {

namespace {

constexpr int kCurvePoints = 200;

} // namespace

std::optional<QString> drawSoilPlot(const QString &path, const QList<soil::Point> &points,
                                    const soil::Calibration &calibration)
{
#ifdef HV_WITHOUT_SOIL_PLOT
    // A build without cairo (Windows') has no plot plugin to load, which is no fault of the
    // installation.
    return QStringLiteral(
        "the plot is not drawn: this build has no plot; soil fit --plot needs the build for Linux");
#endif
    QString why;
    auto *plotter = plugins::load<soil::Plotter>(QStringLiteral("hv7140k-soilplot"), &why);
    if (!plotter)
        return QStringLiteral("the plot is not drawn: %1").arg(why);
    soil::Figure figure;
    for (const soil::Point &p : points)
        figure.samples << QPointF(p.reading, p.reference);
    // The whole scale: the plot shows where the curve leaves the calibrated range.
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double reading = 100.0 * i / kCurvePoints;
        figure.curve << QPointF(reading, soil::valueAt(calibration.fit, reading));
    }
    figure.title = QStringLiteral("Station %1, %2 fit of %3 samples: R\u00B2 %4, RMSE %5 points")
                       .arg(calibration.station)
                       .arg(soil::modelName(calibration.fit.model))
                       .arg(calibration.fit.n)
                       .arg(calibration.fit.r2, 0, 'f', 4)
                       .arg(calibration.fit.rmse, 0, 'f', 2);
    const QByteArray png = plotter->png(figure, &why);
    if (png.isEmpty())
        return why;
    if (const auto failure = files::writeFile(path, png))
        return QStringLiteral("%1 is not written: %2").arg(path, files::reason(*failure));
    return std::nullopt;
}

} // namespace cli
