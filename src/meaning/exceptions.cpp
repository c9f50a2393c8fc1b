// SPDX-License-Identifier: GPL-3.0-or-later
#include "exceptions.h"

#include "modbus/hextext.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace meaning {

namespace {

// Turns a Modbus exception code into a translated name, a translated sentence or a fixed word for
// scripts. One constant table holds name and word side by side; the name and word lookups search
// it through find(), and the sentence is built on the name. A code without a row comes back from
// find() as null, which ends up as an empty string or as the wording for an unknown exception.
struct Exception
{
    std::uint8_t code;
    const char *word; // what scripts match, never translated
    const char *name; // the source text of the translations, UTF-8
};

// clang-format off
constexpr Exception kExceptions[] = {
    {0x01, "illegal-function", QT_TRANSLATE_NOOP("meaning::Exceptions", "非法功能")},
    {0x02, "illegal-data-address", QT_TRANSLATE_NOOP("meaning::Exceptions", "非法数据地址")},
    {0x03, "illegal-data-value", QT_TRANSLATE_NOOP("meaning::Exceptions", "非法数据值")},
    {0x04, "server-device-failure", QT_TRANSLATE_NOOP("meaning::Exceptions", "从站设备故障")},
    {0x05, "acknowledge", QT_TRANSLATE_NOOP("meaning::Exceptions", "确认")},
    {0x06, "server-device-busy", QT_TRANSLATE_NOOP("meaning::Exceptions", "从站设备忙")},
    {0x08, "memory-parity-error", QT_TRANSLATE_NOOP("meaning::Exceptions", "存储奇偶性差错")},
    {0x0A, "gateway-path-unavailable", QT_TRANSLATE_NOOP("meaning::Exceptions", "网关路径不可用")},
    {0x0B, "gateway-target-device-failed-to-respond", QT_TRANSLATE_NOOP("meaning::Exceptions", "网关目标设备无响应")},
};
// clang-format on

const Exception *find(std::uint8_t code)
{
    // The codes have gaps (0x07 and 0x09 have no row), so a code is searched for and cannot serve
    // as an index.
    const auto *found = std::find_if(std::begin(kExceptions), std::end(kExceptions),
                                     [code](const Exception &e) { return e.code == code; });
    return found == std::end(kExceptions) ? nullptr : found;
}

} // namespace

QString exceptionName(std::uint8_t code)
{
    const Exception *exception = find(code);
    // The context must stay the one in the table's QT_TRANSLATE_NOOP marks, or the lookup misses
    // and the Chinese source text is shown.
    return exception ? QCoreApplication::translate("meaning::Exceptions", exception->name)
                     : QString();
}

QString exceptionText(std::uint8_t code)
{
    const QString name = exceptionName(code);
    // One arg() call fills both places in a single pass, so nothing inside the name can be taken
    // for a place marker.
    return QCoreApplication::translate("meaning::Exceptions", "异常应答 %1 %2")
        .arg(modbus::twoDigitHex(code),
             name.isEmpty() ? QCoreApplication::translate("meaning::Exceptions", "未知异常")
                            : name);
}

QString exceptionWord(std::uint8_t code)
{
    const Exception *exception = find(code);
    return exception ? QString::fromLatin1(exception->word) : QString();
}

} // namespace meaning
