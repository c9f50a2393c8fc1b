// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/appendfile.h"
#include "verdict.h"

#include <QObject>
#include <optional>

namespace diagnostics {

// A measurement's moisture and temperature, as far as its reply holds them.
struct MeasuredValues
{
    std::optional<double> moisturePercent;
    std::optional<double> temperatureCelsius;
};

// Writes every measurement to a CSV file the operator chose: local time with its offset,
// moisture, temperature and verdict, one row at a time, each on the disk before the next, so that
// a crash or a power cut loses at most the row being written, and a full disk none but the one
// that found no room, which is taken back and told. A new file begins with a byte order
// mark and the columns' names; a recording that goes on in an earlier file leaves the file as it
// is and begins with a row that says so, its time the end of the gap.
class Recorder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Appends to the file, which names its columns in its first line; a file that is not empty
    // must be a recording already, and a device or a FIFO is none. Answers why when it cannot
    // record.
    std::optional<QString> start(const QString &path);
    void stop();
    bool isRecording() const { return m_file.isOpen(); }
    // Of the recording under way, or of the last one once it has stopped.
    QString path() const { return m_file.path(); }
    bool continued() const { return m_continued; }
    qint64 rows() const { return m_rows; }

    // While recording.
    void record(qint64 wallMsecs, const MeasuredValues &values, Verdict verdict);

signals:
    // A measurement's row is on the disk.
    void recorded();
    // A row could not be written: recording has stopped.
    void failed(const QString &why);

private:
    files::AppendFile m_file;
    bool m_continued = false;
    qint64 m_rows = 0;
};

} // namespace diagnostics
