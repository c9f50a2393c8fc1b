// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace soil {

// One reference sample: the sensor's stable reading in a soil at one water content, beside the
// water content found by weighing a core of it, or given.
struct Sample
{
    QString time; // when it was taken, ISO 8601 with the offset
    int station = 1;
    double reading = 0; // the sensor's moisture, percent
    std::optional<double> temperature;
    double reference = 0; // the volumetric water content, percent
    // The core's masses and volume, when the reference was worked out from them.
    std::optional<double> wetG;
    std::optional<double> dryG;
    std::optional<double> volumeCm3;
    QString note;
};

// The local time as samples and calibrations are stamped: "2027-01-01T10:00:00.125+01:00", the
// offset always written as one, as measure's rows have it.
QString timeText(const QDateTime &at);

// The volumetric water content of a core in percent: the water's mass, at 1 g/cm3, over the
// core's volume.
double referenceFromMasses(double wetG, double dryG, double volumeCm3);

// The first line of a samples file.
QByteArray samplesHeader();
// The sample's line, ending in a line feed.
QByteArray sampleRow(const Sample &sample);

// The samples of a file's contents, in their order; nothing, with why (the line named), when the
// contents are not a samples file.
std::optional<QList<Sample>> parseSamples(const QByteArray &contents, QString *why);

// The samples in the file at the path; nothing, with why, the file named, when it cannot be read
// or is not a samples file.
std::optional<QList<Sample>> readSamples(const QString &path, QString *why);

// Appends the sample to the file at the path, with the header first into a new or empty file: on
// the disk when it answers nothing, else not written, and why, the file named.
std::optional<QString> appendSample(const QString &path, const Sample &sample);

} // namespace soil
