// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingrow.h"

#include "cli/outcometext.h"
#include "modbus/rtubytes.h"
#include "sensor/scales.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>
#include <cstdlib>

namespace cli {

using modbus::replyRegister;

using namespace std::chrono;

namespace {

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
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

} // namespace

ReadingRows::ReadingRows(RowFormat format, const QString &port, bool severalStations)
    : m_format(format), m_port(format == RowFormat::Json ? jsonString(port) : csvField(port)),
      m_severalStations(severalStations)
{}

QByteArray ReadingRows::header() const
{
    return m_format == RowFormat::Csv
               ? QByteArrayLiteral(
                     "time,port,station,moisture_percent,temperature_celsius,status,detail\n")
               : QByteArray();
}

void ReadingRows::appendTime(QByteArray &row, system_clock::time_point at)
{
    const std::time_t second = system_clock::to_time_t(at);
    const bool iso = m_format != RowFormat::Text;
    if (second != m_second) {
        // Qt's local time, which every platform has, once a second.
        const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(second));
        const QDate date = local.date();
        const QTime time = local.time();
        m_second = second;
        m_secondText.clear();
        appendDigits(m_secondText, date.year(), 4);
        for (const auto &[separator, value] : {std::pair{'-', date.month()},
                                               {'-', date.day()},
                                               {iso ? 'T' : ' ', time.hour()},
                                               {':', time.minute()},
                                               {':', time.second()}}) {
            m_secondText += separator;
            appendDigits(m_secondText, value, 2);
        }
        const long offset = local.offsetFromUtc() / 60;
        m_offsetText = offset < 0 ? "-" : "+";
        appendDigits(m_offsetText, std::abs(offset) / 60, 2);
        m_offsetText += ':';
        appendDigits(m_offsetText, std::abs(offset) % 60, 2);
    }
    row += m_secondText;
    row += '.';
    appendDigits(row, long(duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000), 3);
    if (iso)
        row += m_offsetText;
}

QByteArray ReadingRows::row(system_clock::time_point at, const master::Request &request,
                            const master::Outcome &outcome)
{
    QByteArray row;
    row.reserve(160);
    const bool json = m_format == RowFormat::Json;
    const bool text = m_format == RowFormat::Text;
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
            return row + ",,," + status + ',' + csvField(detail) + '\n';
        case RowFormat::Json:
            return row + ",\"moisture_percent\":null,\"temperature_celsius\":null,\"status\":\"" +
                   status + "\",\"detail\":" + jsonString(detail) + "}\n";
        }
    }
    // The registers from the moisture register on: the moisture's hundredths unsigned, the
    // temperature's signed.
    const int moisture = replyRegister(outcome.bytes, 0);
    const int temperature = sensor::signedHundredths(replyRegister(outcome.bytes, 1));
    row += text ? "  moisture " : json ? ",\"moisture_percent\":" : ",";
    appendHundredths(row, moisture);
    row += text ? " %  temperature " : json ? ",\"temperature_celsius\":" : ",";
    appendHundredths(row, temperature);
    row += text ? " \u00B0C\n" : json ? ",\"status\":\"ok\",\"detail\":\"\"}\n" : ",ok,\n";
    return row;
}

} // namespace cli
