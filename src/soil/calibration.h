// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fit.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace soil {

// A sensor's calibration in its soil, as its file holds it: the fit, the station it was made
// for, when, and from which samples file.
struct Calibration
{
    Fit fit;
    int station = 1;
    QString made;    // ISO 8601 with the offset
    QString samples; // the samples file's name
};

// The file's JSON, keys model, coefficients, r2, rmse, n, reading_min, reading_max, station,
// made and samples.
QByteArray calibrationJson(const Calibration &calibration);
std::optional<Calibration> parseCalibration(const QByteArray &json, QString *why);

// Written whole or not at all; nothing answered when it is on the disk, else why, the file named.
std::optional<QString> writeCalibration(const QString &path, const Calibration &calibration);
// Nothing, with why, the file named, when it is missing, unreadable or no calibration file.
std::optional<Calibration> readCalibration(const QString &path, QString *why);

// A reading as the calibration makes it: the fitted value, also outside the readings the
// calibration was made over, and whether the reading was inside them.
struct Calibrated
{
    double percent = 0;
    bool inRange = false;
};

Calibrated calibrated(const Calibration &calibration, double reading);

} // namespace soil
