#include "meaning.h"

#include "modbus/rtubytes.h"
#include "registers.h"
#include "sensor/parameters.h"
#include "sensor/reading.h"

#include <QStringList>

namespace diagnostics {

using modbus::RequestFrame;
using modbus::wordAt;
using modbus::WriteSingleRegister;

namespace {

// The names the main window gives the parameters.
const char *const kParameterNames[sensor::ParameterCount] = {
    "水分量程缩放系数", "水分偏移校准值", "水分最大值", "水分最小值",
    "温度斜率LA",       "温度偏移量OF",   "硬件量程"};

QString unitText(const char *unit)
{
    const QLatin1StringView text(unit);
    if (text == QLatin1StringView("ohm"))
        return QStringLiteral(" Ω");
    return text.isEmpty() ? QString() : QLatin1Char(' ') + text;
}

QString registerName(int reg)
{
    if (reg == sensor::MoistureRegister)
        return QStringLiteral("水分");
    if (reg == sensor::TemperatureRegister)
        return QStringLiteral("温度");
    if (const auto parameter = sensor::parameterReadAt(reg))
        return parameterName(*parameter);
    if (reg == sensor::ResistanceRegister)
        return QStringLiteral("PT100电阻");
    return QStringLiteral("寄存器%1").arg(reg);
}

// "1.0000（10000）": the engineering value with its unit, and the register value.
QString parameterValueText(int parameter, std::uint16_t raw)
{
    return QStringLiteral("%1（%2）").arg(parameterEngineeringText(parameter, raw)).arg(raw);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QString registerValueText(int reg, std::uint16_t raw)
{
    if (reg == sensor::MoistureRegister)
        return QStringLiteral("水分 %1 %").arg(twoDecimals(sensor::moisturePercentOf(raw)));
    if (reg == sensor::TemperatureRegister)
        return QStringLiteral("温度 %1 ℃").arg(twoDecimals(sensor::temperatureCelsiusOf(raw)));
    if (const auto parameter = sensor::parameterReadAt(reg))
        return parameterName(*parameter) + QLatin1Char(' ') + parameterValueText(*parameter, raw);
    if (reg == sensor::ResistanceRegister)
        return QStringLiteral("PT100电阻 %1 Ω").arg(twoDecimals(sensor::resistanceOhmOf(raw)));
    return QStringLiteral("寄存器%1 = %2").arg(reg).arg(raw);
}

QString readMeaning(const RequestFrame &request, const RegisterSpan &span)
{
    if (request[0] == sensor::QueryStation)
        return QStringLiteral("查询设备地址（站%1）").arg(request[0]);
    const QString head = QStringLiteral("读 站%1 寄存器%2").arg(request[0]).arg(span.start);
    if (span.count <= 0)
        return head + QStringLiteral("，0 个");
    if (span.count == 1)
        return head + QStringLiteral("（%1）").arg(registerName(span.start));
    QStringList names;
    const int last = span.start + span.count - 1;
    for (int reg = span.start; reg <= std::min(last, int(sensor::ReadableRegisters) - 1); ++reg)
        names << registerName(reg);
    if (last >= sensor::ReadableRegisters)
        names << QStringLiteral("…");
    return head + QStringLiteral("–%1（%2）").arg(last).arg(names.join(QStringLiteral("、")));
}

QString writeTarget(std::uint16_t reg, std::uint16_t value)
{
    if (const auto parameter = sensor::parameterWrittenAt(reg))
        return parameterName(*parameter) + QStringLiteral(" = ") +
               parameterValueText(*parameter, value);
    return QStringLiteral("寄存器0x%1 = %2").arg(reg, 4, 16, QLatin1Char('0')).arg(value);
}

QString writeMeaning(const RequestFrame &request)
{
    const QByteArrayView bytes = modbus::frameBytes(request);
    const std::uint16_t reg = wordAt(bytes, 2);
    const std::uint16_t value = wordAt(bytes, 4);
    if (reg == sensor::AddressRegister)
        return QStringLiteral("改设备地址 站%1 → %2").arg(request[0]).arg(value);
    return QStringLiteral("写 站%1 ").arg(request[0]) + writeTarget(reg, value);
}

QString readReplyMeaning(const RequestFrame &request, QByteArrayView reply,
                         const RegisterSpan &span)
{
    if (request[0] == sensor::QueryStation)
        return reply.isEmpty() ? QString()
                               : QStringLiteral("设备地址 %1").arg(modbus::byteAt(reply, 0));
    QStringList values;
    for (int reg = span.start; reg < span.start + span.count; ++reg) {
        const auto raw = repliedRegister(span, reply, reg);
        if (!raw)
            break;
        values << registerValueText(reg, *raw);
    }
    return values.join(QStringLiteral("，"));
}

QString echoMeaning(QByteArrayView reply, Verdict verdict)
{
    // Station, function, register and value: the echo's first six bytes.
    if (reply.size() < 6)
        return {};
    const std::uint16_t reg = wordAt(reply, 2);
    const std::uint16_t value = wordAt(reply, 4);
    if (verdict == Verdict::EchoMismatch)
        return QStringLiteral("回显不符，写入未确认：回显 ") + writeTarget(reg, value);
    if (reg == sensor::AddressRegister)
        return QStringLiteral("写入已确认：设备地址改为 %1").arg(value);
    return QStringLiteral("写入已确认：") + writeTarget(reg, value);
}

} // namespace

QString parameterName(int parameter)
{
    if (parameter < 0 || parameter >= sensor::ParameterCount)
        return {};
    return QString::fromUtf8(kParameterNames[parameter]);
}

QString parameterEngineeringText(int parameter, std::uint16_t raw)
{
    const auto p = sensor::Parameter(parameter);
    const sensor::ParameterInfo &info = sensor::parameterInfo(p);
    return QString::number(sensor::engineeringValue(p, raw), 'f', sensor::engineeringDecimals(p)) +
           unitText(info.unit);
}

QString requestMeaning(const RequestFrame &request)
{
    if (const auto span = readSpan(request))
        return readMeaning(request, *span);
    if (request[1] == WriteSingleRegister)
        return writeMeaning(request);
    return QStringLiteral("站%1 功能码%2（传感器只认功能码3和6）").arg(request[0]).arg(request[1]);
}

QString replyMeaning(const RequestFrame &request, QByteArrayView reply, Verdict verdict)
{
    if (verdict != Verdict::Good && verdict != Verdict::EchoMismatch)
        return {};
    if (const auto span = readSpan(request))
        return readReplyMeaning(request, reply, *span);
    if (request[1] == WriteSingleRegister)
        return echoMeaning(reply, verdict);
    return {};
}

QString exceptionText(std::uint8_t code)
{
    switch (code) {
    case 0x01:
        return QStringLiteral("非法功能");
    case 0x02:
        return QStringLiteral("非法数据地址");
    case 0x03:
        return QStringLiteral("非法数据值");
    case 0x04:
        return QStringLiteral("从站设备故障");
    case 0x05:
        return QStringLiteral("确认");
    case 0x06:
        return QStringLiteral("从站设备忙");
    case 0x08:
        return QStringLiteral("存储奇偶性差错");
    case 0x0A:
        return QStringLiteral("网关路径不可用");
    case 0x0B:
        return QStringLiteral("网关目标设备无响应");
    }
    return QStringLiteral("未知异常");
}

} // namespace diagnostics
