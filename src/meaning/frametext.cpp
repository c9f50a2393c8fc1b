// SPDX-License-Identifier: GPL-3.0-or-later
#include "frametext.h"

#include "exceptions.h"
#include "sensor/reading.h"
#include "sensor/registermap.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace meaning {

namespace {

// Puts decoded requests, replies and register values into text in the language of the installed
// translation. The two describe() overloads take a whole request or reply, pick a wording by its
// kind and fill it from the helpers for reads, writes and single values. Those helpers have the
// sensor model scale the raw register value, then pass the number to the small formatting
// functions that add unit and name. Nothing is kept between calls.
QString ohmSymbol()
{
    return QStringLiteral("Ω");
}

// Only "ohm" is exchanged for its sign; other unit names pass through unchanged. An empty one
// stays empty, which withUnit() takes to mean no unit.
QString unitSymbol(const char *unit)
{
    const QLatin1StringView name(unit);
    return name == QLatin1StringView("ohm") ? ohmSymbol() : QString(name);
}

QString registerName(const Register &reg)
{
    switch (reg.kind) {
    case Register::Kind::Moisture:
        return QCoreApplication::translate("meaning::Frames", "水分");
    case Register::Kind::Temperature:
        return QCoreApplication::translate("meaning::Frames", "温度");
    case Register::Kind::Parameter:
        // Only a register of this kind has a parameter index; in the others it stays -1, so the
        // cast belongs inside this case.
        return parameterName(sensor::Parameter(reg.parameter));
    case Register::Kind::Resistance:
        return QCoreApplication::translate("meaning::Frames", "PT100电阻");
    case Register::Kind::Other:
        break;
    }
    return QCoreApplication::translate("meaning::Frames", "寄存器%1").arg(reg.address);
}

// "1.0000（10000）": the engineering value with its unit, and the register value.
QString valueAndRegister(int parameter, std::uint16_t raw)
{
    // The raw number stands beside the scaled one because the latter is rounded to the parameter's
    // decimals.
    return QCoreApplication::translate("meaning::Frames", "%1（%2）")
        .arg(parameterValueText(sensor::Parameter(parameter), raw))
        .arg(raw);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QString valueText(const RegisterValue &value)
{
    const Register &reg = value.reg;
    switch (reg.kind) {
    case Register::Kind::Moisture:
        // The moisture and temperature readings bring their own names; the parameter and
        // resistance cases below have to add theirs.
        return moistureReading(sensor::moisturePercentOf(value.raw));
    case Register::Kind::Temperature:
        return temperatureReading(sensor::temperatureCelsiusOf(value.raw));
    case Register::Kind::Parameter:
        return parameterName(sensor::Parameter(reg.parameter)) + QLatin1Char(' ') +
               valueAndRegister(reg.parameter, value.raw);
    case Register::Kind::Resistance:
        return QCoreApplication::translate("meaning::Frames", "PT100电阻 %1")
            .arg(resistanceText(sensor::resistanceOhmOf(value.raw)));
    case Register::Kind::Other:
        break;
    }
    // No scaling is known for such a register, so its raw value is shown under its decimal
    // address.
    return QCoreApplication::translate("meaning::Frames", "寄存器%1 = %2")
        .arg(reg.address)
        .arg(value.raw);
}

QString readText(const Request &request)
{
    // Taken first, because a count of 0 would put the last register before the first: from 5, last
    // would be 4.
    if (request.count <= 0)
        return QCoreApplication::translate("meaning::Frames", "读 站%1 寄存器%2，0 个")
            .arg(request.station)
            .arg(request.first);
    if (request.count == 1)
        return QCoreApplication::translate("meaning::Frames", "读 站%1 寄存器%2（%3）")
            .arg(request.station)
            .arg(request.first)
            .arg(registerName(registerAt(request.first)));
    QStringList names;
    // The range is inclusive: first 0 and count 3 give last 2.
    const int last = request.first + request.count - 1;
    // The request may ask for far more than the sensor has, up to 65535 registers, so naming stops
    // at the last readable one. A read that starts beyond it names none, and the list is then only
    // the ellipsis.
    for (int reg = request.first; reg <= std::min(last, int(sensor::ReadableRegisters) - 1); ++reg)
        names << registerName(registerAt(reg));
    if (last >= sensor::ReadableRegisters)
        names << QStringLiteral("…");
    return QCoreApplication::translate("meaning::Frames", "读 站%1 寄存器%2–%3（%4）")
        .arg(request.station)
        .arg(request.first)
        .arg(last)
        .arg(names.join(QCoreApplication::translate("meaning::Frames", "、")));
}

// "水分量程缩放系数 = 1.0000（10000）", "设备地址改为 5", "寄存器0x0a10 = 3".
QString writeTarget(const Request &write)
{
    // Must precede the general forms: an address change is told by the new station alone, without
    // its register.
    if (write.kind == Request::Kind::AddressChange)
        return QCoreApplication::translate("meaning::Frames", "设备地址改为 %1").arg(write.value);
    // The index is -1 when the written address belongs to no parameter; this check keeps that out
    // of the cast.
    if (write.parameter >= 0)
        return parameterName(sensor::Parameter(write.parameter)) + QStringLiteral(" = ") +
               valueAndRegister(write.parameter, write.value);
    // The address is padded to four hex digits: 2576 becomes 0x0a10.
    return QCoreApplication::translate("meaning::Frames", "寄存器0x%1 = %2")
        .arg(write.address, 4, 16, QLatin1Char('0'))
        .arg(write.value);
}

} // namespace

QString parameterName(sensor::Parameter p)
{
    // The titles belong to the sensor model and are translated under its context, not under the
    // one used for the other texts here.
    return QCoreApplication::translate(sensor::TitleContext, sensor::parameterInfo(p).title);
}

QString parameterLabel(sensor::Parameter p)
{
    QString name = parameterName(p);
    // Indexing an empty string would be out of range. Chinese characters have no case and come out
    // unchanged.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString parameterValueText(sensor::Parameter p, std::uint16_t raw)
{
    // Scale and number of decimals both come from the same parameter, so a raw 10000 can read
    // 1.0000 for one and differently for another.
    return withUnit(
        p, QString::number(sensor::engineeringValue(p, raw), 'f', sensor::engineeringDecimals(p)));
}

QString withUnit(sensor::Parameter p, const QString &number)
{
    const QString unit = unitSymbol(sensor::parameterInfo(p).unit);
    // Without a unit the number is returned bare, with no trailing space.
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString resistanceText(double ohm)
{
    return twoDecimals(ohm) + QLatin1Char(' ') + ohmSymbol();
}

QString moistureText(double percent)
{
    return twoDecimals(percent) + QStringLiteral(" %");
}

QString temperatureText(double celsius)
{
    // The unit sits inside the translated text, so a translation can change the sign or its
    // spacing.
    return QCoreApplication::translate("meaning::Frames", "%1 ℃").arg(twoDecimals(celsius));
}

QString moistureReading(double percent)
{
    return QCoreApplication::translate("meaning::Frames", "水分 %1").arg(moistureText(percent));
}

QString temperatureReading(double celsius)
{
    return QCoreApplication::translate("meaning::Frames", "温度 %1").arg(temperatureText(celsius));
}

QString describe(const Request &request)
{
    switch (request.kind) {
    case Request::Kind::Read:
        return readText(request);
    case Request::Kind::AddressQuery:
        return QCoreApplication::translate("meaning::Frames", "查询设备地址（站%1）")
            .arg(request.station);
    case Request::Kind::AddressChange:
        // The station is the one the write is sent to, the value the one it is to have afterwards.
        return QCoreApplication::translate("meaning::Frames", "改设备地址 站%1 → %2")
            .arg(request.station)
            .arg(request.value);
    case Request::Kind::Write:
        return QCoreApplication::translate("meaning::Frames", "写 站%1 %2")
            .arg(request.station)
            .arg(writeTarget(request));
    case Request::Kind::Other:
        break;
    }
    // For a function other than 3 and 6 decoding fills in only station and function, so nothing
    // else is told.
    return QCoreApplication::translate("meaning::Frames", "站%1 功能码%2（传感器只认功能码3和6）")
        .arg(request.station)
        .arg(request.function);
}

QString describe(const Reply &reply)
{
    switch (reply.kind) {
    case Reply::Kind::Values: {
        QStringList values;
        for (const RegisterValue &value : reply.values)
            values << valueText(value);
        // A reply cut off before its first whole register has no values, and the text is then
        // empty.
        return values.join(QCoreApplication::translate("meaning::Frames", "，"));
    }
    case Reply::Kind::Address:
        return QCoreApplication::translate("meaning::Frames", "设备地址 %1").arg(reply.station);
    case Reply::Kind::Confirmed:
        // The echo equals the write here, so describing the echo tells what was written.
        return QCoreApplication::translate("meaning::Frames", "写入已确认：%1")
            .arg(writeTarget(reply.echoed));
    case Reply::Kind::EchoMismatch:
        // Shows what came back, not what was sent; the reply does not hold the original write.
        return QCoreApplication::translate("meaning::Frames", "回显不符，写入未确认：回显 %1")
            .arg(writeTarget(reply.echoed));
    case Reply::Kind::Exception:
        return QCoreApplication::translate("meaning::Frames", "%1（站%2）")
            .arg(exceptionText(reply.exceptionCode))
            .arg(reply.station);
    case Reply::Kind::Registers: {
        QStringList raw;
        for (const RegisterValue &value : reply.values)
            raw << QString::number(value.raw);
        // Without the request the register addresses are unknown, so the values are listed
        // unscaled in the order they came, and the count is of those actually carried: 120 and 253
        // give "2" and "120 253".
        return QCoreApplication::translate("meaning::Frames", "站%1 的 %2 个寄存器：%3")
            .arg(reply.station)
            .arg(reply.values.size())
            .arg(raw.join(QLatin1Char(' ')));
    }
    case Reply::Kind::Nothing:
        break;
    }
    // A reply that tells nothing gives an empty string, which a caller can test for.
    return {};
}

} // namespace meaning
