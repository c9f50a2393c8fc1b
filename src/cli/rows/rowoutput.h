// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/appendfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace cli {

// Where measure's rows go: standard output, or a file they are appended to, each row on the disk
// before the next reading is taken, so that a power cut loses none that was shown; a row that
// finds no room is taken back, so that the file holds whole rows only.
class RowOutput
{
public:
    // To the file at path, or standard output for an empty path. The header goes first where
    // wanted, and into a file only when the file is new or empty, so that one file holds one
    // table however often it is continued. Nothing, with the reason told, when the file does not
    // open for appending.
    static std::unique_ptr<RowOutput> open(const QString &path, QByteArrayView header);

    // False when the row could not be written, which is told once.
    bool write(QByteArrayView row);
    bool failed() const { return m_failed; }

private:
    RowOutput() = default;

    std::unique_ptr<files::AppendFile> m_file;
    bool m_failed = false;
};

} // namespace cli
