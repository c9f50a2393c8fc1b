// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingrow.h"

#include "cli/outcometext.h"
#include "meaning/frametext.h"
#include "modbus/rtubytes.h"
#include "sensor/scales.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace cli {

using modbus::replyRegister;

using namespace std::chrono;

namespace {

// Appends value in decimal with zeros in front up to width. The value must not be negative, as the
// zeros would come before the sign: callers pass a magnitude and write the sign themselves. 24
// characters hold any 64-bit long.
void appendDigits(QByteArray &out, long value, int width)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (auto n = end - digits; n < width; ++n)
        out += '0';
    out.append(digits, end - digits);
}

// A register's whole hundredths as the decimal number they make: -200 is "-2.00".
void appendHundredths(QByteArray &out, int hundredths)
{
    // The sign is written apart from the digits: -50 divided by 100 is 0, so "-0.50" would
    // otherwise lose its minus.
    if (hundredths < 0)
        out += '-';
    const int magnitude = std::abs(hundredths);
    appendDigits(out, magnitude / 100, 1);
    out += '.';
    appendDigits(out, magnitude % 100, 2);
}

// A CSV field as RFC 4180 has it: quoted, with its quotes doubled, where it holds a separator.
QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n'))
        return field;
    return '"' + field.replace('"', "\"\"") + '"';
}

// A JSON string, quotes and escapes included.
QByteArray jsonString(const QString &text)
{
    // The text goes through an array of one element, as a document is made from an array or an
    // object: COM3 becomes ["COM3"], and the slice drops the two brackets.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

// The words around the number in a reading's text, after the two spaces that part a text row's
// columns: "  moisture " and " %" of "moisture 0.00 %".
template <typename Reading> std::pair<QByteArray, QByteArray> wordsAround(Reading reading)
{
    const QString zero = QStringLiteral("0.00");
    const QString text = reading(0.0);
    // The reading is rendered for zero and cut at its "0.00", so the text must contain exactly
    // that; without it at would be -1 and first(at) out of range.
    const qsizetype at = text.indexOf(zero);
    return {"  " + text.first(at).toUtf8(), text.sliced(at + zero.size()).toUtf8()};
}

} // namespace

ReadingRows::ReadingRows(RowFormat format, const QString &port, bool severalStations,
                         Calibrations calibrations)
    : m_format(format), m_port(format == RowFormat::Json ? jsonString(port) : csvField(port)),
      m_severalStations(severalStations), m_calibrations(std::move(calibrations))
{
    // The words are used in text rows alone, so the other formats skip the search.
    if (format != RowFormat::Text)
        return;
    std::tie(m_moisture.before, m_moisture.after) = wordsAround(meaning::moistureReading);
    std::tie(m_temperature.before, m_temperature.after) = wordsAround(meaning::temperatureReading);
}

QByteArray ReadingRows::header() const
{
    if (m_format != RowFormat::Csv)
        return {};
    // The two extra columns depend on the same test as appendCalibrated, so that each row has as
    // many fields as the header.
    return m_calibrations.isEmpty()
               ? QByteArrayLiteral(
                     "time,port,station,moisture_percent,temperature_celsius,status,detail\n")
               : QByteArrayLiteral("time,port,station,moisture_percent,temperature_celsius,status,"
                                   "detail,moisture_calibrated_percent,calibrated_range\n");
}

void ReadingRows::appendCalibrated(QByteArray &row, long station,
                                   const std::optional<int> &moisture) const
{
    if (m_calibrations.isEmpty())
        return;
    const auto calibration = m_calibrations.constFind(std::uint8_t(station));
    // Both are needed: a failed reading has no moisture, and a station may have no calibration.
    const bool known = moisture && calibration != m_calibrations.cend();
    const soil::Calibrated value =
        known ? soil::calibrated(*calibration, *moisture / 100.0) : soil::Calibrated{};
    // The reading goes in as percent, 3150 as 31.50, and the result comes back to whole hundredths
    // by rounding: 27.346 becomes 2735 and prints as "27.35".
    const auto hundredths = int(std::lround(value.percent * 100));
    switch (m_format) {
    case RowFormat::Text:
        if (!known)
            return;
        row += "  calibrated ";
        appendHundredths(row, hundredths);
        row += " %";
        if (!value.inRange)
            row += " (outside the calibrated range)";
        return;
    case RowFormat::Csv:
        row += ',';
        if (known) {
            appendHundredths(row, hundredths);
            row += value.inRange ? ",true" : ",false";
        } else {
            // With the comma above, this leaves both columns empty yet present.
            row += ',';
        }
        return;
    case RowFormat::Json:
        row += ",\"moisture_calibrated_percent\":";
        if (known) {
            appendHundredths(row, hundredths);
            row += value.inRange ? ",\"calibrated_range\":true" : ",\"calibrated_range\":false";
        } else {
            row += "null,\"calibrated_range\":null";
        }
        return;
    }
}

void ReadingRows::appendTime(QByteArray &row, system_clock::time_point at)
{
    const std::time_t second = system_clock::to_time_t(at);
    const bool iso = m_format != RowFormat::Text;
    // Successive rows that end within the same second reuse the date, time and offset texts; only
    // the milliseconds are new.
    if (second != m_second) {
        // Qt's local time, which every platform has, once a second.
        const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(second));
        const QDate date = local.date();
        const QTime time = local.time();
        m_second = second;
        m_secondText.clear();
        appendDigits(m_secondText, date.year(), 4);
        // Each part is put after its separator as two digits; a T parts date and time in ISO 8601,
        // a space in text.
        for (const auto &[separator, value] : {std::pair{'-', date.month()},
                                               {'-', date.day()},
                                               {iso ? 'T' : ' ', time.hour()},
                                               {':', time.minute()},
                                               {':', time.second()}}) {
            m_secondText += separator;
            appendDigits(m_secondText, value, 2);
        }
        // In minutes, with the sign written first: -12600 seconds give -210, thus "-", 210 / 60 =
        // 3 and 210 % 60 = 30, or "-03:30".
        const long offset = local.offsetFromUtc() / 60;
        m_offsetText = offset < 0 ? "-" : "+";
        appendDigits(m_offsetText, std::abs(offset) / 60, 2);
        m_offsetText += ':';
        appendDigits(m_offsetText, std::abs(offset) % 60, 2);
    }
    row += m_secondText;
    row += '.';
    // Padded to three digits, as ".7" would read as 700 ms instead of 7.
    appendDigits(row, long(duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000), 3);
    if (iso)
        row += m_offsetText;
}

// The row is built from left to right in the order of the columns: time, line and station, then
// either the failure or the two values, and last the calibrated fields. An unanswered request
// returns early, before any register of the reply is looked at.
QByteArray ReadingRows::row(system_clock::time_point at, const master::Request &request,
                            const master::Outcome &outcome)
{
    QByteArray row;
    row.reserve(160);
    const bool json = m_format == RowFormat::Json;
    const bool text = m_format == RowFormat::Text;
    // Taken from the first byte of the request, so a row without a reply names its station too.
    const long station = std::uint8_t(request.frame[0]);
    if (json)
        row += "{\"time\":\"";
    appendTime(row, at);
    if (json) {
        row += "\",\"port\":" + m_port + ",\"station\":";
        appendDigits(row, station, 1);
    } else if (!text) {
        row += ',' + m_port + ',';
        appendDigits(row, station, 1);
    } else if (m_severalStations) {
        row += "  station ";
        appendDigits(row, station, 1);
    }
    if (!outcome.answered()) {
        const QByteArray status = statusWord(outcome).toLatin1();
        const QString detail = failureText(request, outcome);
        switch (m_format) {
        case RowFormat::Text:
            return row + "  " + status + ": " + detail.toUtf8() + '\n';
        case RowFormat::Csv:
            // The three commas end the station, the empty moisture and the empty temperature, so
            // that the status lands in its own column.
            row += ",,," + status + ',' + csvField(detail);
            appendCalibrated(row, station, std::nullopt);
            return row + '\n';
        case RowFormat::Json:
            row += ",\"moisture_percent\":null,\"temperature_celsius\":null,\"status\":\"" +
                   status + "\",\"detail\":" + jsonString(detail);
            appendCalibrated(row, station, std::nullopt);
            return row + "}\n";
        }
    }
    // The registers from the moisture register on: the moisture's hundredths unsigned, the
    // temperature's signed.
    const int moisture = replyRegister(outcome.reply(), 0);
    const int temperature = sensor::signedHundredths(replyRegister(outcome.reply(), 1));
    if (text) {
        row += m_moisture.before;
        appendHundredths(row, moisture);
        row += m_moisture.after;
        row += m_temperature.before;
        appendHundredths(row, temperature);
        row += m_temperature.after;
        appendCalibrated(row, station, moisture);
        return row + '\n';
    }
    row += json ? ",\"moisture_percent\":" : ",";
    appendHundredths(row, moisture);
    row += json ? ",\"temperature_celsius\":" : ",";
    appendHundredths(row, temperature);
    // The CSV piece ends in a comma with nothing after it: the detail column is there but empty.
    row += json ? ",\"status\":\"ok\",\"detail\":\"\"" : ",ok,";
    // Has to come before the closing brace, and after the detail, where the header has these
    // columns.
    appendCalibrated(row, station, moisture);
    row += json ? "}\n" : "\n";
    return row;
}

} // namespace cli
