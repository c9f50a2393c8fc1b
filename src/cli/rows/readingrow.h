// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "master/master.h"
#include "soiloption.h"

#include <QByteArray>
#include <chrono>
#include <ctime>

namespace cli {

// How measure writes its rows: readable text, CSV or JSON lines.
enum class RowFormat
{
    Text,
    Csv,
    Json
};

// The rows of a series of readings. Built by hand rather than through printf or QString: a row
// is written for every reading, at intervals down to a few milliseconds.
class ReadingRows
{
public:
    // port names the line in CSV and JSON rows; text rows name the station when several are read.
    // With calibrations, every row also tells the calibrated moisture and whether the reading was
    // in the calibrated range, after all else: empty or null for a station without one.
    ReadingRows(RowFormat format, const QString &port, bool severalStations,
                Calibrations calibrations = {});

    // The row that names the columns, if the format has one.
    QByteArray header() const;

    // One reading's row, ending in a line feed: the time it ended, the line and the station,
    // moisture and temperature and the status, ok or what went wrong, and why. The time is local,
    // to the millisecond: "2026-12-16T08:30:00.125+01:00" in ISO 8601 with its offset, or
    // "2026-12-16 08:30:00.125" in text.
    QByteArray row(std::chrono::system_clock::time_point at, const master::Request &request,
                   const master::Outcome &outcome);

private:
    void appendTime(QByteArray &row, std::chrono::system_clock::time_point at);
    // The calibrated moisture of the station at the reading, hundredths of a percent, if any.
    void appendCalibrated(QByteArray &row, long station, const std::optional<int> &moisture) const;

    RowFormat m_format;
    QByteArray m_port; // as the format quotes it
    bool m_severalStations;
    Calibrations m_calibrations;
    // The words before and after a text row's numbers, in the words of a frame's meaning: found
    // once, as a row is made for every reading.
    struct Words
    {
        QByteArray before;
        QByteArray after;
    };
    Words m_moisture;
    Words m_temperature;
    // The local time is worked out once a second.
    std::time_t m_second = -1;
    QByteArray m_secondText; // the date and time up to the seconds
    QByteArray m_offsetText; // "+01:00" in ISO 8601
};

} // namespace cli
