// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmission.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace sim {

// A fault the sensor can be told to show in its replies, and how often.
struct Fault
{
    // In the order in which they shape a reply.
    enum class Kind
    {
        Exception, // the standard exception reply with the given code instead
        BadCrc,    // the last CRC byte inverted
        Noise,     // the given number of random bytes before the reply
        Split,     // the reply in two halves with the given pause in milliseconds
        Late,      // the reply delayed by the given milliseconds
        Silent     // no reply at all
    };

    Kind kind = Kind::Silent;
    int argument = 0;
    // Every `every`th reply shows the fault, or, when `chance` is set, each reply with that
    // probability.
    int every = 1;
    std::optional<double> chance;
};

// Reads KIND[=ARG][/N|@P], e.g. "silent/3", "split=50", "exception=2@0.1". Nothing on error,
// with the reason in *error.
std::optional<Fault> parseFault(const QString &text, QString *error);

// Decides reply by reply which faults apply and shapes the reply accordingly.
class FaultInjector
{
public:
    FaultInjector(QList<Fault> faults, std::uint32_t seed);

    // The reply as it goes onto the line; the faults that shaped it are appended to *applied.
    Transmission shape(const QByteArray &reply, QStringList *applied);

private:
    bool due(const Fault &fault);

    QList<Fault> m_faults;
    QRandomGenerator m_random;
    std::uint64_t m_replies = 0;
};

} // namespace sim
