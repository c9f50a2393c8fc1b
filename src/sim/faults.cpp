// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults.h"

#include "boundednumber.h"
#include "modbus/rtubytes.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace sim {

using modbus::byteAt;

using namespace std::chrono_literals;

namespace {

// What parseFault() needs to read a kind and describe() to write it back. The default argument
// stands when the text has no "=ARG"; the range is looked at only for kinds that take one.
struct KindInfo
{
    Fault::Kind kind;
    const char *name;
    bool takesArgument;
    int defaultArgument;
    NumberRange arguments;
};

// Each Fault::Kind needs a row here, as info() dereferences what it finds without checking for the
// end.
constexpr KindInfo kKinds[] = {
    {Fault::Kind::Exception,
     "exception",
     true,
     int(modbus::ModbusException::ServerDeviceFailure),
     {1, 255, true}},
    {Fault::Kind::BadCrc, "bad-crc", false, 0, {}},
    {Fault::Kind::Noise, "noise", true, 3, {1, 256, true}},
    {Fault::Kind::Split, "split", true, 20, {0, 60000, true}},
    {Fault::Kind::Late, "late", true, 500, {0, 60000, true}},
    {Fault::Kind::Silent, "silent", false, 0, {}},
};

// Starting at 1 keeps the divisor in due() from being zero.
constexpr NumberRange kEvery{1, std::numeric_limits<int>::max(), true};
constexpr NumberRange kChances{0, 1};

const KindInfo &info(Fault::Kind kind)
{
    return *std::find_if(std::begin(kKinds), std::end(kKinds),
                         [kind](const KindInfo &k) { return k.kind == kind; });
}

QString describe(const Fault &fault)
{
    const KindInfo &k = info(fault.kind);
    return k.takesArgument ? QStringLiteral("%1=%2").arg(k.name).arg(fault.argument)
                           : QString::fromLatin1(k.name);
}

std::optional<Fault> refuse(QString *error, const QString &why)
{
    *error = why;
    return std::nullopt;
}

} // namespace

std::optional<Fault> parseFault(const QString &text, QString *error)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([a-z-]+)(?:=(\d+))?(?:/(\d+)|@(\d*\.?\d+))?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return refuse(error, QStringLiteral("fault \"%1\" is not KIND[=ARG][/N|@P]").arg(text));
    const auto k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindInfo &i) {
        return m.captured(1) == QLatin1String(i.name);
    });
    if (k == std::end(kKinds))
        return refuse(error, QStringLiteral("unknown fault \"%1\"").arg(m.captured(1)));

    Fault fault;
    fault.kind = k->kind;
    fault.argument = k->defaultArgument;
    if (m.hasCaptured(2)) {
        if (!k->takesArgument)
            return refuse(error, QStringLiteral("fault %1 takes no value").arg(k->name));
        const std::optional<double> argument =
            boundedNumber(QStringLiteral("the value of fault %1").arg(k->name), m.captured(2),
                          k->arguments, error);
        if (!argument)
            return std::nullopt;
        // The ranges in kKinds are whole and end at 60000 at most, so nothing is lost in the
        // conversion.
        fault.argument = int(*argument);
    }
    if (m.hasCaptured(3)) {
        const std::optional<double> every =
            boundedNumber(QStringLiteral("fault %1: N").arg(k->name), m.captured(3), kEvery, error);
        if (!every)
            return std::nullopt;
        fault.every = int(*every);
    }
    if (m.hasCaptured(4)) {
        fault.chance = boundedNumber(QStringLiteral("fault %1: P").arg(k->name), m.captured(4),
                                     kChances, error);
        if (!fault.chance)
            return std::nullopt;
    }
    return fault;
}

FaultInjector::FaultInjector(QList<Fault> faults, std::uint32_t seed)
    : m_faults(std::move(faults)), m_random(seed)
{
    // shape() relies on enum order: Exception reads the reply's first two bytes before Noise puts
    // others ahead of them, and Silent comes last. Faults of one kind keep the order given.
    std::stable_sort(m_faults.begin(), m_faults.end(),
                     [](const Fault &a, const Fault &b) { return a.kind < b.kind; });
}

bool FaultInjector::due(const Fault &fault)
{
    // The draw is at least 0 and below 1, so a chance of 0 never applies and 1 always does. It
    // shares m_random with the noise bytes, so the order of draws is part of what a seed
    // reproduces.
    if (fault.chance)
        return m_random.generateDouble() < *fault.chance;
    return m_replies % std::uint64_t(fault.every) == 0;
}

Transmission FaultInjector::shape(const QByteArray &reply, QStringList *applied)
{
    // Counted before due() looks, so the first reply is number 1 and "silent/3" hits replies 3, 6
    // and 9.
    ++m_replies;
    Transmission line{{0ms, reply}};
    for (const Fault &fault : std::as_const(m_faults)) {
        if (!due(fault))
            continue;
        applied->append(describe(fault));
        QByteArray &first = line.first().bytes;
        switch (fault.kind) {
        case Fault::Kind::Exception:
            first = modbus::exceptionReply(byteAt(first, 0), byteAt(first, 1),
                                           static_cast<std::uint8_t>(fault.argument));
            break;
        case Fault::Kind::BadCrc:
            // Inverting the last byte needs a reply that is not empty. After an Exception fault,
            // it is the exception reply's last byte that changes.
            first.back() = char(~first.back());
            break;
        case Fault::Kind::Noise:
            for (int i = 0; i < fault.argument; ++i)
                first.prepend(char(m_random.bounded(256)));
            break;
        case Fault::Kind::Split: {
            // An odd length leaves the longer part for later: 7 bytes go as 3 and 4. A second
            // Split due on the same reply halves the first piece again, so 8 bytes go as 2, 2 and
            // 4.
            const qsizetype half = first.size() / 2;
            const Piece rest{std::chrono::milliseconds(fault.argument), first.mid(half)};
            first.truncate(half);
            line.insert(1, rest); // invalidates `first`, so it comes last
            break;
        }
        case Fault::Kind::Late:
            // Added to the first piece's pause, so several Late faults add up, and a piece cut off
            // by Split keeps its own pause.
            line.first().pause += std::chrono::milliseconds(fault.argument);
            break;
        case Fault::Kind::Silent:
            // An empty transmission has no first piece, so the loop must end here. Faults applied
            // earlier stay listed in *applied.
            line.clear();
            return line;
        }
    }
    return line;
}

} // namespace sim
