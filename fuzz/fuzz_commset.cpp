// SPDX-License-Identifier: GPL-3.0-or-later
// comm.set as start-up reads it: whatever the file holds, the read must agree with the file's
// rules applied to the whole text at once, and what it accepts must survive a save and a re-read.
#include "check.h"

#include "fieldtext/fieldnumber.h"
#include "sensor/parameters.h"
#include "serial/commsettings.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

using namespace fieldtext;
using namespace serial;

namespace {

// The reader keeps no token longer than this in memory and fails instead.
constexpr qsizetype kLongestToken = 4096;

bool separates(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool skipped(char c)
{
    return c != ',' && separates(c);
}

struct Outcome
{
    bool ok = false;
    CommSettings settings;
};

// The rules, over the whole file in memory: blanks and line ends before a field are skipped, a
// field runs to the next separator, a field that is not a number is 0, numbers are rounded half
// to even, and a number outside -32768..32767, an over-long field or a missing field fails.
Outcome expected(const QByteArray &file)
{
    Outcome outcome;
    qsizetype pos = 0;
    for (qint16 *slot : {&outcome.settings.port, &outcome.settings.rate}) {
        while (pos < file.size() && skipped(file[pos]))
            ++pos;
        if (pos >= file.size())
            return outcome;
        const qsizetype start = pos;
        while (pos < file.size() && !separates(file[pos]))
            ++pos;
        const QByteArray field = file.mid(start, pos - start);
        ++pos;
        if (field.size() > kLongestToken)
            return outcome;
        const auto number = fieldNumber(QString::fromLatin1(field));
        const double whole = number ? sensor::roundHalfEven(*number) : 0;
        if (whole < -32768 || whole > 32767)
            return outcome;
        *slot = qint16(whole);
    }
    outcome.ok = true;
    return outcome;
}

Outcome read(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    Outcome outcome;
    outcome.ok = readCommSettings(buffer, outcome.settings);
    return outcome;
}

bool same(const CommSettings &a, const CommSettings &b)
{
    return a.port == b.port && a.rate == b.rate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const Outcome actual = read(file);
    const Outcome wanted = expected(file);

    require(actual.ok == wanted.ok, "the read succeeds exactly when the rules accept the file");
    // A failed read keeps what it had read before the failure.
    require(same(actual.settings, wanted.settings), "the read gives the numbers of the rules");
    if (actual.ok) {
        const Outcome reread = read(commSettingsText(actual.settings));
        require(reread.ok && same(reread.settings, actual.settings),
                "saved settings read back unchanged");
    }
    return 0;
}
