// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowoutput.h"

#include "cli/textout.h"

namespace cli {

std::unique_ptr<RowOutput> RowOutput::open(const QString &path, QByteArrayView header)
{
    std::unique_ptr<RowOutput> output(new RowOutput);
    if (path.isEmpty()) {
        output->write(header);
        return output;
    }
    output->m_file = std::make_unique<files::AppendFile>();
    if (const auto failure = output->m_file->open(path)) {
        tell(QStringLiteral("--output: %1 does not open for appending: %2")
                 .arg(path, files::reason(*failure)));
        return nullptr;
    }
    if (output->m_file->size() == 0)
        output->write(header);
    return output;
}

bool RowOutput::write(QByteArrayView row)
{
    // An empty row is no output at all, such as the header of a format without one; the result
    // then tells whether an earlier append failed.
    if (row.isEmpty())
        return !m_failed;
    if (!m_file)
        return printRaw(row);
    const auto failure = m_file->append(row);
    // m_failed is still the state before this row, so only the first failure is told.
    if (failure && !m_failed)
        tell(QStringLiteral("%1: a row was not written: %2")
                 .arg(m_file->path(), files::reason(*failure)));
    // Stays set once an append has failed, while the result below is about this row alone.
    m_failed = m_failed || failure;
    return !failure;
}

} // namespace cli
