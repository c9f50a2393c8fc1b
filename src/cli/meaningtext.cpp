// SPDX-License-Identifier: GPL-3.0-or-later
#include "meaningtext.h"

#include "meaning/exceptions.h"
#include "parametertext.h"
#include "sensor/reading.h"

#include <QStringList>

namespace cli {

using meaning::Register;
using meaning::Reply;
using meaning::Request;

namespace {

// Words decoded requests and replies as single English lines, without sending or changing
// anything. The two describe overloads pick a pattern by kind and leave the parts to helpers:
// readText and writeText for what was asked, valueText for each register value, exceptionText for
// a refusal. writeText also serves a reply whose echo differs, so a write reads the same whether
// sent or echoed. Kinds without a pattern fall through to a plain register or function number, or
// to an empty string for a reply.
QString valueText(const meaning::RegisterValue &value)
{
    switch (value.reg.kind) {
    case Register::Kind::Moisture:
        return QStringLiteral("moisture %1 %").arg(sensor::moisturePercentOf(value.raw), 0, 'f', 2);
    case Register::Kind::Temperature:
        // The escape takes exactly four hex digits, so the C after it is the unit's letter.
        return QStringLiteral("temperature %1 \u00B0C")
            .arg(sensor::temperatureCelsiusOf(value.raw), 0, 'f', 2);
    case Register::Kind::Resistance:
        return QStringLiteral("PT100 resistance %1 ohm")
            .arg(sensor::resistanceOhmOf(value.raw), 0, 'f', 2);
    case Register::Kind::Parameter: {
        const auto p = sensor::Parameter(value.reg.parameter);
        return QStringLiteral("%1 %2").arg(QLatin1String(sensor::parameterInfo(p).name),
                                           engineeringText(p, value.raw));
    }
    case Register::Kind::Other:
        break;
    }
    return QStringLiteral("register %1 = %2").arg(value.reg.address).arg(value.raw);
}

QString readText(const Request &request)
{
    return QStringLiteral("read %1 register%2 from %3")
        .arg(request.count)
        .arg(request.count == 1 ? QString() : QStringLiteral("s"))
        .arg(request.first);
}

QString writeText(const Request &write)
{
    // A negative parameter means that the address belongs to no known parameter; it must be tested
    // before the cast, as parameterInfo needs a real one.
    if (write.parameter >= 0) {
        const auto p = sensor::Parameter(write.parameter);
        // Shows the value twice, as the register holds it and, in brackets, in engineering units.
        return QStringLiteral("write %1 = %2 (%3)")
            .arg(QLatin1String(sensor::parameterInfo(p).name), registerText(p, write.value),
                 engineeringText(p, write.value));
    }
    // The value is decimal but the address is hex, padded to four digits: address 16 prints as
    // 0x0010.
    return QStringLiteral("write %1 to register 0x%2")
        .arg(write.value)
        .arg(write.address, 4, 16, QLatin1Char('0'));
}

} // namespace

QString exceptionText(std::uint8_t code)
{
    // Two hex digits, zero-padded: code 2 gives "02" and code 11 gives "0b".
    const QString number = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0'));
    const QString name = meaning::exceptionName(code);
    return name.isEmpty() ? QStringLiteral("exception %1").arg(number)
                          : QStringLiteral("exception %1 (%2)").arg(number, name);
}

QString describe(const Request &request)
{
    const QString station = QStringLiteral("station %1").arg(request.station);
    switch (request.kind) {
    case Request::Kind::Read:
        return readText(request) + QStringLiteral(", ") + station;
    case Request::Kind::AddressQuery:
        return QStringLiteral("address query (%1, %2)").arg(readText(request), station);
    case Request::Kind::Write:
        return writeText(request) + QStringLiteral(", ") + station;
    case Request::Kind::AddressChange:
        // The first number is the new address, carried as the written value; the station that
        // follows is the one the request was sent to.
        return QStringLiteral("change the station address to %1, %2")
            .arg(request.value)
            .arg(station);
    case Request::Kind::Other:
        break;
    }
    // Reached only by a request of kind Other, of which just the function code and the station are
    // told.
    return QStringLiteral("function %1, %2").arg(request.function).arg(station);
}

QString describe(const Reply &reply)
{
    QStringList values;
    switch (reply.kind) {
    case Reply::Kind::Values:
        // With no values the join gives an empty string, the same result as for a reply that tells
        // nothing.
        for (const meaning::RegisterValue &value : reply.values)
            values << valueText(value);
        return values.join(QStringLiteral(", "));
    case Reply::Kind::Address:
        return QStringLiteral("station %1 answers the address query").arg(reply.station);
    case Reply::Kind::Confirmed:
        return QStringLiteral("echo, station %1 takes it").arg(reply.station);
    case Reply::Kind::EchoMismatch:
        return QStringLiteral("an echo that differs from the write: %1, station %2")
            .arg(writeText(reply.echoed))
            .arg(reply.station);
    case Reply::Kind::Exception:
        return QStringLiteral("%1, station %2")
            .arg(exceptionText(reply.exceptionCode))
            .arg(reply.station);
    // Raw decimal numbers without names or units, in reply order: values 10 and 20 end the line as
    // "10 20".
    case Reply::Kind::Registers:
        for (const meaning::RegisterValue &value : reply.values)
            values << QString::number(value.raw);
        return QStringLiteral("%1 register(s) from station %2: %3")
            .arg(reply.values.size())
            .arg(reply.station)
            .arg(values.join(QLatin1Char(' ')));
    case Reply::Kind::Nothing:
        break;
    }
    return {};
}

} // namespace cli
