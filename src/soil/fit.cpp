// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace soil {

namespace {

// Readings closer than that span too little of the soil's range to tell its curve.
constexpr double kNarrowestSpan = 10;
// A residual more than so many RMSE off is most likely a sample taken wrong.
constexpr double kOutlierRmse = 3;

using Matrix = std::vector<std::vector<double>>;

// Applies the Householder reflection that zeroes column k of a below the diagonal to a and b.
void reflect(Matrix &a, std::vector<double> &b, std::size_t k)
{
    // Worked on the column (3, 4) with k = 0: the norm is 5, v is (8, 4) and vv is 80. The dot
    // product is 40, so v is subtracted once, which leaves (-5, 0).
    const std::size_t rows = b.size();
    double norm = 0;
    for (std::size_t i = k; i < rows; ++i)
        norm += a[i][k] * a[i][k];
    norm = std::sqrt(norm);
    std::vector<double> v(rows, 0);
    for (std::size_t i = k; i < rows; ++i)
        v[i] = a[i][k];
    // The norm is given the sign of the diagonal element, so the two add up in size. Subtracting
    // near-equal numbers would lose digits.
    v[k] -= a[k][k] > 0 ? -norm : norm;
    double vv = 0;
    for (std::size_t i = k; i < rows; ++i)
        vv += v[i] * v[i];
    // The column is already zero from the diagonal down, and dividing by vv would give NaN.
    if (vv == 0)
        return;
    const auto apply = [&](auto &&element) {
        double dot = 0;
        for (std::size_t i = k; i < rows; ++i)
            dot += v[i] * element(i);
        for (std::size_t i = k; i < rows; ++i)
            element(i) -= 2 * dot / vv * v[i];
    };
    // Columns left of k are already zero from row k down, so the reflection would not change them.
    // Column k itself is rewritten here, which is why v holds a copy of it.
    for (std::size_t j = k; j < a.front().size(); ++j)
        apply([&](std::size_t i) -> double & { return a[i][j]; });
    apply([&](std::size_t i) -> double & { return b[i]; });
}

// The least-squares solution of A x = b, A of full column rank, by Householder reflections:
// better conditioned than the normal equations, whose matrix squares A's condition number.
std::vector<double> leastSquares(Matrix a, std::vector<double> b)
{
    const std::size_t columns = a.front().size();
    for (std::size_t k = 0; k < columns; ++k)
        reflect(a, b, k);
    std::vector<double> x(columns, 0);
    // Solves the triangle from the last unknown up, each step using those already found. Only the
    // first rows of b count; what the others hold is the part no solution can fit. The decrement
    // sits in the test because k is unsigned and could never fall below zero.
    for (std::size_t k = columns; k-- > 0;) {
        double sum = b[k];
        for (std::size_t j = k + 1; j < columns; ++j)
            sum -= a[k][j] * x[j];
        x[k] = sum / a[k][k];
    }
    return x;
}

} // namespace

QString modelName(Model model)
{
    return model == Model::Linear ? QStringLiteral("linear") : QStringLiteral("quadratic");
}

std::optional<Model> modelNamed(const QString &name)
{
    // Compares with the names modelName() gives, so both directions stay in step; case matters.
    for (const Model model : {Model::Linear, Model::Quadratic})
        if (name == modelName(model))
            return model;
    return std::nullopt;
}

int fewestSamples(Model model)
{
    // One more than the model has coefficients. With just as many, the curve would pass through
    // every point and the RMSE would say nothing.
    return model == Model::Linear ? 3 : 4;
}

int coefficientCount(Model model)
{
    return model == Model::Linear ? 2 : 3;
}

double valueAt(const Fit &fit, double reading)
{
    double value = 0;
    // Horner's scheme from the highest power down, the coefficients being stored lowest first: {2,
    // 3, 1} at reading 4 goes 1, 7, 30.
    for (auto c = fit.coefficients.rbegin(); c != fit.coefficients.rend(); ++c)
        value = value * reading + *c;
    return value;
}

std::optional<Fit> fitPoints(const QList<Point> &points, Model model, QString *why)
{
    const int needed = fewestSamples(model);
    if (points.size() < needed) {
        *why = QStringLiteral("%1 samples are too few for a %2 fit, which needs %3 at least")
                   .arg(points.size())
                   .arg(modelName(model))
                   .arg(needed);
        return std::nullopt;
    }
    // Repeated readings add no new column rank: four samples at only two readings cannot settle a
    // quadratic's three coefficients, and leastSquares() would divide by zero or by rounding
    // noise.
    std::set<double> distinct;
    for (const Point &p : points)
        distinct.insert(p.reading);
    const int coefficients = coefficientCount(model);
    if (int(distinct.size()) < coefficients) {
        *why = QStringLiteral("the samples hold %1 distinct readings, too few for a %2 fit, which "
                              "has %3 coefficients: take samples at more water contents")
                   .arg(distinct.size())
                   .arg(modelName(model))
                   .arg(coefficients);
        return std::nullopt;
    }
    Matrix a;
    std::vector<double> b;
    for (const Point &p : points) {
        // Builds the powers of the reading, lowest first: a quadratic row for 20 is 1, 20, 400.
        // This order fixes that of the coefficients, on which valueAt() relies.
        std::vector<double> row{1};
        while (int(row.size()) < coefficients)
            row.push_back(row.back() * p.reading);
        a.push_back(row);
        b.push_back(p.reference);
    }
    Fit fit;
    fit.model = model;
    fit.coefficients = leastSquares(a, b);
    fit.n = int(points.size());
    // The set is sorted, so its ends are the lowest and highest reading.
    fit.readingMin = *distinct.begin();
    fit.readingMax = *distinct.rbegin();
    double mean = 0;
    for (const Point &p : points)
        mean += p.reference / fit.n;
    double squares = 0;
    double total = 0;
    for (const Point &p : points) {
        squares += std::pow(p.reference - valueAt(fit, p.reading), 2);
        total += std::pow(p.reference - mean, 2);
    }
    fit.rmse = std::sqrt(squares / fit.n);
    // If the references do not vary, total is zero and R² has no meaning; 0 stands in for the
    // division.
    fit.r2 = total > 0 ? 1 - squares / total : 0;
    return fit;
}

QStringList warnings(const Fit &fit, const QList<Point> &points)
{
    QStringList told;
    const double span = fit.readingMax - fit.readingMin;
    if (span < kNarrowestSpan)
        told << QStringLiteral("the readings span only %1 points (%2 to %3 %): the calibration "
                               "tells little outside them; take samples from dry to wet")
                    .arg(span, 0, 'f', 2)
                    .arg(fit.readingMin, 0, 'f', 2)
                    .arg(fit.readingMax, 0, 'f', 2);
    // Expects the points the fit was made from, in the same order, since the messages number the
    // samples from 1. With an RMSE of 0.5, a residual of 1.6 is told and one of 1.5 is not.
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double residual = points[i].reference - valueAt(fit, points[i].reading);
        if (fit.rmse > 0 && std::abs(residual) > kOutlierRmse * fit.rmse)
            told << QStringLiteral("sample %1 (reading %2 %, reference %3 %) is %4 points off the "
                                   "curve, more than 3 RMSE: weigh it again or leave it out")
                        .arg(i + 1)
                        .arg(points[i].reading, 0, 'f', 2)
                        .arg(points[i].reference, 0, 'f', 2)
                        .arg(residual, 0, 'f', 2);
    }
    return told;
}

} // namespace soil
