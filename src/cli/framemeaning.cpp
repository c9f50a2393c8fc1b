#include "framemeaning.h"

#include "modbus/rtubytes.h"
#include "outcometext.h"
#include "parametertext.h"
#include "sensor/reading.h"
#include "sensor/registermap.h"

#include <QStringList>
#include <algorithm>

namespace cli {

using modbus::byteAt;
using modbus::ExceptionFlag;
using modbus::frameBytes;
using modbus::ReadHoldingRegisters;
using modbus::RequestFrame;
using modbus::RequestLength;
using modbus::wordAt;
using modbus::WriteSingleRegister;

namespace {

std::optional<RequestFrame> asRequest(QByteArrayView frame)
{
    if (frame.size() != RequestLength)
        return std::nullopt;
    RequestFrame request;
    std::copy(frame.begin(), frame.end(), reinterpret_cast<char *>(request.data()));
    return request;
}

// A register's value in the sensor's words.
QString registerMeaning(int address, std::uint16_t value)
{
    if (address == sensor::MoistureRegister)
        return QStringLiteral("moisture %1 %").arg(sensor::moisturePercentOf(value), 0, 'f', 2);
    if (address == sensor::TemperatureRegister)
        return QStringLiteral("temperature %1 \u00B0C")
            .arg(sensor::temperatureCelsiusOf(value), 0, 'f', 2);
    if (address == sensor::ResistanceRegister)
        return QStringLiteral("PT100 resistance %1 ohm")
            .arg(sensor::resistanceOhmOf(value), 0, 'f', 2);
    if (const auto i = sensor::parameterReadAt(address)) {
        const auto p = sensor::Parameter(*i);
        return QStringLiteral("%1 %2").arg(QLatin1String(sensor::parameterInfo(p).name),
                                           engineeringText(p, value));
    }
    return QStringLiteral("register %1 = %2").arg(address).arg(value);
}

// What writing a value to a register does.
QString writeMeaning(int address, std::uint16_t value)
{
    if (address == sensor::AddressRegister)
        return QStringLiteral("change the station address to %1").arg(value);
    if (const auto i = sensor::parameterWrittenAt(address)) {
        const auto p = sensor::Parameter(*i);
        return QStringLiteral("write %1 = %2 (%3)")
            .arg(QLatin1String(sensor::parameterInfo(p).name), registerText(p, value),
                 engineeringText(p, value));
    }
    return QStringLiteral("write %1 to register 0x%2")
        .arg(value)
        .arg(address, 4, 16, QLatin1Char('0'));
}

bool isEchoOf(QByteArrayView frame, const std::optional<RequestFrame> &request)
{
    return request && frame == frameBytes(*request) && byteAt(frame, 1) == WriteSingleRegister;
}

} // namespace

QString FrameMeaning::describe(QByteArrayView frame)
{
    const std::uint8_t function = byteAt(frame, 1);
    const bool isReply = (function & ExceptionFlag) || isEchoOf(frame, m_request) ||
                         (function == ReadHoldingRegisters && frame.size() != RequestLength);
    if (isReply) {
        const QString text = QStringLiteral("reply: ") + reply(frame);
        // Answered: the same write sent again is a request again, not an echo.
        m_request.reset();
        return text;
    }
    m_request = asRequest(frame);
    return QStringLiteral("request: ") + request(frame);
}

QString FrameMeaning::request(QByteArrayView frame) const
{
    const std::uint8_t station = byteAt(frame, 0);
    const std::uint8_t function = byteAt(frame, 1);
    if (frame.size() != RequestLength ||
        (function != ReadHoldingRegisters && function != WriteSingleRegister))
        return QStringLiteral("function %1, station %2").arg(function).arg(station);
    const int address = wordAt(frame, 2);
    const int value = wordAt(frame, 4);
    if (function == WriteSingleRegister)
        return QStringLiteral("%1, station %2")
            .arg(writeMeaning(address, std::uint16_t(value)))
            .arg(station);
    const QString read = QStringLiteral("read %1 register%2 from %3")
                             .arg(value)
                             .arg(value == 1 ? QString() : QStringLiteral("s"))
                             .arg(address);
    if (station == sensor::QueryStation)
        return QStringLiteral("address query (%1, station %2)").arg(read).arg(station);
    return QStringLiteral("%1, station %2").arg(read).arg(station);
}

QString FrameMeaning::reply(QByteArrayView frame) const
{
    const std::uint8_t station = byteAt(frame, 0);
    const std::uint8_t function = byteAt(frame, 1);
    if (function & ExceptionFlag)
        return QStringLiteral("%1, station %2").arg(exceptionText(byteAt(frame, 2))).arg(station);
    if (function == WriteSingleRegister)
        return QStringLiteral("echo, station %1 takes it").arg(station);
    return readReply(frame);
}

QString FrameMeaning::readReply(QByteArrayView frame) const
{
    const std::uint8_t station = byteAt(frame, 0);
    const int registers = byteAt(frame, 2) / 2;
    const bool answers = m_request && (*m_request)[1] == ReadHoldingRegisters &&
                         wordAt(frameBytes(*m_request), 4) == registers;
    if (answers && (*m_request)[0] == sensor::QueryStation)
        return QStringLiteral("station %1 answers the address query").arg(station);
    QStringList values;
    const int first = answers ? wordAt(frameBytes(*m_request), 2) : -1;
    for (int k = 0; k < registers && 4 + 2 * k < frame.size(); ++k) {
        const std::uint16_t value = modbus::replyRegister(frame, k);
        values << (answers ? registerMeaning(first + k, value) : QString::number(value));
    }
    if (!answers)
        return QStringLiteral("%1 register(s) from station %2: %3")
            .arg(registers)
            .arg(station)
            .arg(values.join(QLatin1Char(' ')));
    return values.join(QStringLiteral(", "));
}

} // namespace cli
