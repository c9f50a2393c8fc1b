#include "textout.h"

#include <cstdio>

namespace cli {

void printRaw(QByteArrayView bytes)
{
    // No bytes may have no buffer either, and fwrite takes none.
    if (bytes.isEmpty())
        return;
    std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printLine(const QString &line)
{
    printRaw(line.toUtf8() + '\n');
}

void tell(const QString &line)
{
    std::fprintf(stderr, "hv7140k: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace cli
