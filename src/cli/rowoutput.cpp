// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowoutput.h"

#include "textout.h"

#include <unistd.h>

namespace cli {

// Rows go to standard output through printRaw() for an empty path, or else to a file that open()
// hands over with its header in place. A file write that fails leaves m_failed set for good, and
// write() tells of the first failure alone.
std::unique_ptr<RowOutput> RowOutput::open(const QString &path, QByteArrayView header)
{
    std::unique_ptr<RowOutput> output(new RowOutput);
    if (path.isEmpty()) {
        output->write(header);
        return output;
    }
    output->m_file = std::make_unique<QFile>(path);
    if (!output->m_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        tell(QStringLiteral("--output: %1 does not open for appending: %2")
                 .arg(path, output->m_file->errorString()));
        return nullptr;
    }
    if (output->m_file->size() == 0)
        output->write(header);
    return output;
}

bool RowOutput::write(QByteArrayView row)
{
    if (row.isEmpty())
        return !m_failed;
    if (!m_file)
        return printRaw(row);
    // flush() empties Qt's buffer into the kernel and fdatasync() waits for the disk; a step that
    // fails skips the ones after it.
    const bool written = m_file->write(row.data(), row.size()) == row.size() && m_file->flush() &&
                         ::fdatasync(m_file->handle()) == 0;
    if (!written && !m_failed)
        tell(QStringLiteral("%1: a row was not written: %2")
                 .arg(m_file->fileName(), m_file->errorString()));
    m_failed = m_failed || !written;
    return written;
}

} // namespace cli
