// SPDX-License-Identifier: GPL-3.0-or-later
#include "meaningtext.h"

#include <QCoreApplication>

#include "meaning/exceptions.h"
#include "modbus/framelength.h"
#include "modbus/hextext.h"
#include "sensor/parameters.h"
#include "sensor/reading.h"

#include <QStringList>

namespace diagnostics {

using meaning::Register;
using meaning::Reply;
using meaning::Request;

namespace {

// The names the main window gives the parameters.
const char *const kParameterNames[sensor::ParameterCount] = {
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "水分量程缩放系数"),
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "水分偏移校准值"),
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "水分最大值"),
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "水分最小值"),
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "温度斜率LA"),
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "温度偏移量OF"),
    QT_TRANSLATE_NOOP("diagnostics::Meaning", "硬件量程")};

QString unitText(const char *unit)
{
    const QLatin1StringView text(unit);
    if (text == QLatin1StringView("ohm"))
        return QStringLiteral(" Ω");
    return text.isEmpty() ? QString() : QLatin1Char(' ') + text;
}

QString registerName(const Register &reg)
{
    switch (reg.kind) {
    case Register::Kind::Moisture:
        return QCoreApplication::translate("diagnostics::Meaning", "水分");
    case Register::Kind::Temperature:
        return QCoreApplication::translate("diagnostics::Meaning", "温度");
    case Register::Kind::Parameter:
        return parameterName(reg.parameter);
    case Register::Kind::Resistance:
        return QCoreApplication::translate("diagnostics::Meaning", "PT100电阻");
    case Register::Kind::Other:
        break;
    }
    return QCoreApplication::translate("diagnostics::Meaning", "寄存器%1").arg(reg.address);
}

// "1.0000（10000）": the engineering value with its unit, and the register value.
QString parameterValueText(int parameter, std::uint16_t raw)
{
    return QCoreApplication::translate("diagnostics::Meaning", "%1（%2）")
        .arg(parameterEngineeringText(parameter, raw))
        .arg(raw);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QString valueText(const meaning::RegisterValue &value)
{
    const Register &reg = value.reg;
    switch (reg.kind) {
    case Register::Kind::Moisture:
        return QCoreApplication::translate("diagnostics::Meaning", "水分 %1 %")
            .arg(twoDecimals(sensor::moisturePercentOf(value.raw)));
    case Register::Kind::Temperature:
        return QCoreApplication::translate("diagnostics::Meaning", "温度 %1 ℃")
            .arg(twoDecimals(sensor::temperatureCelsiusOf(value.raw)));
    case Register::Kind::Parameter:
        return parameterName(reg.parameter) + QLatin1Char(' ') +
               parameterValueText(reg.parameter, value.raw);
    case Register::Kind::Resistance:
        return QCoreApplication::translate("diagnostics::Meaning", "PT100电阻 %1 Ω")
            .arg(twoDecimals(sensor::resistanceOhmOf(value.raw)));
    case Register::Kind::Other:
        break;
    }
    return QCoreApplication::translate("diagnostics::Meaning", "寄存器%1 = %2")
        .arg(reg.address)
        .arg(value.raw);
}

QString readText(const Request &request)
{
    const QString head = QCoreApplication::translate("diagnostics::Meaning", "读 站%1 寄存器%2")
                             .arg(request.station)
                             .arg(request.first);
    if (request.count <= 0)
        return head + QCoreApplication::translate("diagnostics::Meaning", "，0 个");
    if (request.count == 1)
        return head + QCoreApplication::translate("diagnostics::Meaning", "（%1）")
                          .arg(registerName(meaning::registerAt(request.first)));
    QStringList names;
    const int last = request.first + request.count - 1;
    for (int reg = request.first; reg <= std::min(last, int(sensor::ReadableRegisters) - 1); ++reg)
        names << registerName(meaning::registerAt(reg));
    if (last >= sensor::ReadableRegisters)
        names << QStringLiteral("…");
    return head + QCoreApplication::translate("diagnostics::Meaning", "–%1（%2）")
                      .arg(last)
                      .arg(names.join(QCoreApplication::translate("diagnostics::Meaning", "、")));
}

// "水分量程缩放系数 = 1.0000（10000）", "设备地址改为 5", "寄存器0x0a10 = 3".
QString writeTarget(const Request &write)
{
    if (write.kind == Request::Kind::AddressChange)
        return QCoreApplication::translate("diagnostics::Meaning", "设备地址改为 %1")
            .arg(write.value);
    if (write.parameter >= 0)
        return parameterName(write.parameter) + QStringLiteral(" = ") +
               parameterValueText(write.parameter, write.value);
    return QCoreApplication::translate("diagnostics::Meaning", "寄存器0x%1 = %2")
        .arg(write.address, 4, 16, QLatin1Char('0'))
        .arg(write.value);
}

} // namespace

QString parameterName(int parameter)
{
    if (parameter < 0 || parameter >= sensor::ParameterCount)
        return {};
    return QCoreApplication::translate("diagnostics::Meaning", kParameterNames[parameter]);
}

QString parameterEngineeringText(int parameter, std::uint16_t raw)
{
    const auto p = sensor::Parameter(parameter);
    const sensor::ParameterInfo &info = sensor::parameterInfo(p);
    return QString::number(sensor::engineeringValue(p, raw), 'f', sensor::engineeringDecimals(p)) +
           unitText(info.unit);
}

QString exceptionText(std::uint8_t code)
{
    const QString name = meaning::exceptionName(code);
    return name.isEmpty() ? QCoreApplication::translate("diagnostics::Meaning", "未知异常") : name;
}

QString describe(const Request &request)
{
    switch (request.kind) {
    case Request::Kind::Read:
        return readText(request);
    case Request::Kind::AddressQuery:
        return QCoreApplication::translate("diagnostics::Meaning", "查询设备地址（站%1）")
            .arg(request.station);
    case Request::Kind::AddressChange:
        return QCoreApplication::translate("diagnostics::Meaning", "改设备地址 站%1 → %2")
            .arg(request.station)
            .arg(request.value);
    case Request::Kind::Write:
        return QCoreApplication::translate("diagnostics::Meaning", "写 站%1 ")
                   .arg(request.station) +
               writeTarget(request);
    case Request::Kind::Other:
        break;
    }
    return QCoreApplication::translate("diagnostics::Meaning",
                                       "站%1 功能码%2（传感器只认功能码3和6）")
        .arg(request.station)
        .arg(request.function);
}

QString describe(const Reply &reply)
{
    switch (reply.kind) {
    case Reply::Kind::Values: {
        QStringList values;
        for (const meaning::RegisterValue &value : reply.values)
            values << valueText(value);
        return values.join(QCoreApplication::translate("diagnostics::Meaning", "，"));
    }
    case Reply::Kind::Address:
        return QCoreApplication::translate("diagnostics::Meaning", "设备地址 %1")
            .arg(reply.station);
    case Reply::Kind::Confirmed:
        return QCoreApplication::translate("diagnostics::Meaning", "写入已确认：") +
               writeTarget(reply.echoed);
    case Reply::Kind::EchoMismatch:
        return QCoreApplication::translate("diagnostics::Meaning", "回显不符，写入未确认：回显 ") +
               writeTarget(reply.echoed);
    case Reply::Kind::Exception:
        return QCoreApplication::translate("diagnostics::Meaning", "异常应答 %1 %2（站%3）")
            .arg(modbus::twoDigitHex(reply.exceptionCode), exceptionText(reply.exceptionCode))
            .arg(reply.station);
    case Reply::Kind::Registers: {
        QStringList raw;
        for (const meaning::RegisterValue &value : reply.values)
            raw << QString::number(value.raw);
        return QCoreApplication::translate("diagnostics::Meaning", "站%1 的 %2 个寄存器：%3")
            .arg(reply.station)
            .arg(reply.values.size())
            .arg(raw.join(QLatin1Char(' ')));
    }
    case Reply::Kind::Nothing:
        break;
    }
    return {};
}

QString requestMeaning(const modbus::RequestFrame &request)
{
    return describe(meaning::requestOf(request));
}

QString replyMeaning(const modbus::RequestFrame &request, QByteArrayView reply, Verdict verdict)
{
    if (verdict != Verdict::Good && verdict != Verdict::EchoMismatch)
        return {};
    return describe(meaning::replyTo(request, reply));
}

QString strayMeaning(QByteArrayView bytes, const modbus::RequestFrame &lastRequest)
{
    if (modbus::wholeFrameLength(bytes) != bytes.size())
        return {};
    const meaning::Heard heard = meaning::hear(bytes, lastRequest);
    if (heard.isReply)
        return describe(heard.reply);
    if (bytes == modbus::frameBytes(lastRequest))
        return QCoreApplication::translate("diagnostics::Meaning",
                                           "所发请求原样返回（转换器回显？）：") +
               describe(heard.request);
    return QCoreApplication::translate("diagnostics::Meaning", "一条请求（另一台主站？）：") +
           describe(heard.request);
}

} // namespace diagnostics
