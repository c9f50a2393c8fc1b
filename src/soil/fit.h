// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace soil {

// How the reference follows the reading: a straight line or a parabola.
enum class Model
{
    Linear,
    Quadratic
};

// "linear", "quadratic": as options and calibration files name them.
QString modelName(Model model);
std::optional<Model> modelNamed(const QString &name);
// The samples a model needs at least, and the distinct readings: its coefficients.
int fewestSamples(Model model);
int coefficientCount(Model model);

// A reference sample as the fit takes it, both in percent.
struct Point
{
    double reading = 0;
    double reference = 0;
};

// The least-squares curve of the reference over the reading, and how well it fits.
struct Fit
{
    Model model = Model::Linear;
    std::vector<double> coefficients; // lowest order first
    double r2 = 0;                    // 0 when the references do not vary
    double rmse = 0;                  // sqrt(sum of squared residuals / n)
    int n = 0;
    double readingMin = 0; // the readings the calibration was made over
    double readingMax = 0;
};

// The fitted reference at a reading.
double valueAt(const Fit &fit, double reading);

// The fit of the points; nothing, with why, for fewer points than the model needs or fewer
// distinct readings than it has coefficients.
std::optional<Fit> fitPoints(const QList<Point> &points, Model model, QString *why);

// What a fit is written with, though its file is written: readings that span less than 10
// points, and each sample (numbered from 1) whose residual is more than 3 RMSE.
QStringList warnings(const Fit &fit, const QList<Point> &points);

} // namespace soil
