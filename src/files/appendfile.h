// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "failure.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace files {

// A file that grows a record at a time, such as rows of readings: each record is on the disk
// before append returns, or, when it cannot be, what of it was written is taken back, so that
// the file holds whole records only and a failure is never silent.
class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    // Opens the file at the path for appending, created when there is none; a folder, a device,
    // a FIFO or a socket is refused at once.
    std::optional<Failure> open(const QString &path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Of the file open, or of the last one once it is closed.
    QString path() const { return m_path; }
    qint64 size() const { return m_size; }

    std::optional<Failure> append(QByteArrayView record);

private:
    int m_fd = -1;
    QString m_path;
    qint64 m_size = 0;
};

} // namespace files
