// SPDX-License-Identifier: GPL-3.0-or-later
#include "textout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {
// Writes to standard output and standard error, flushing after each write. printLine() goes
// through printRaw(), which sets this flag at the first failure and tells of it once; nothing
// clears it again, so outputFailed() still reports a failure after later writes succeed.
bool gOutputFailed = false;
} // namespace

bool printRaw(QByteArrayView bytes)
{
    // No bytes may have no buffer either, and fwrite takes none.
    if (bytes.isEmpty())
        return !gOutputFailed;
    // fwrite may only fill the buffer, and a full disk then shows at the flush, so both must
    // succeed.
    const bool written = std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stdout) == 0;
    if (!written && !gOutputFailed) {
        gOutputFailed = true;
        tell(QStringLiteral("standard output takes no more: %1")
                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    return written;
}

bool outputFailed()
{
    return gOutputFailed;
}

bool printLine(const QString &line)
{
    return printRaw(line.toUtf8() + '\n');
}

void tell(const QString &line)
{
    std::fprintf(stderr, "hv7140k: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace cli
