/*
 * Moves the sensor's configuration parameters between their text fields and its registers. A read
 * goes out through readRegister, and its value comes back later through the register sink the
 * constructor set for that index, which fills the field. A write takes the same field the other
 * way: the text becomes a 16-bit register value, and a bad value or station ends in a message box
 * with nothing sent.
 */
#include "parameters.h"

#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"
#include "modbus/valuetext.h"
#include "registerread.h"

#include <cmath>

namespace {

constexpr int kWriteRegisterHigh = 0x0A;
constexpr float kLargestTyped = 65535;
constexpr float kScaleOfParameter0 = 10000;
const QString kBadValue = QStringLiteral("你输入的值有误!");

// The sensor's code for a hardware range of 1, 2, 4 or 8 in the moisture minimum register.
float substituteMoistureMin(float v)
{
    if (v == 1)
        return 12;
    if (v == 2)
        return 13;
    if (v == 4)
        return 14;
    if (v == 8)
        return 15;
    return v;
}

// The register value of a typed parameter, in the sensor's 32-bit float steps.
std::optional<std::uint16_t> registerValue(int i, const QString &typed)
{
    const auto number = fieldNumber(typed);
    // Far outside the register range the float conversion itself would overflow.
    if (!number || std::fabs(*number) > 2 * double(kLargestTyped))
        return std::nullopt;
    // From here on the value is a 32-bit float, so each later step rounds as the sensor's own
    // arithmetic would.
    float v = float(*number);
    if (v > kLargestTyped || v < -kLargestTyped)
        return std::nullopt;
    // A typed 1.5 becomes 15000; a typed 7 becomes 70000 and is refused by the range test below.
    if (i == 0)
        v = v * kScaleOfParameter0;
    if (i == 3)
        v = substituteMoistureMin(v);
    // Negative values are written as 16-bit two's complement: -1 becomes 65535.
    if (v < 0)
        v = v + 65536.0f;
    const double w = roundHalfEven(v);
    if (w < 0 || w > 65535)
        return std::nullopt;
    return std::uint16_t(w);
}

} // namespace

Parameters::Parameters(Exchange &exchange, Form &form, MessageBoxes &messages)
    : m_exchange(exchange), m_form(form), m_messages(messages)
{
    for (int i = 0; i < kParameterCount; ++i) {
        m_exchange.setRegisterSink(i, [this, i](std::uint16_t value) {
            m_form.setText(txtsetValue(i),
                           i == 0 ? decimalText(value, 4, 1) : QString::number(value));
        });
    }
}

void Parameters::read(int i)
{
    // The parameters follow two registers after the start register, so parameter 0 is read at
    // start + 2.
    readRegister(m_exchange, m_form, i + 2, qint16(i));
}

void Parameters::write(int i)
{
    const auto value = registerValue(i, m_form.text(txtsetValue(i)));
    if (!value)
        return m_messages.show({kBadValue});
    const auto station = floorByte(m_form.text(Field::txtStationID));
    if (!station)
        return m_messages.show({QStringLiteral("你输入的设备地址格式有误!")});
    // Write registers are two apart: parameter 3 goes to 0x0A06, high byte of the value first.
    m_exchange.unguardedSend({*station, 6, kWriteRegisterHigh, std::uint8_t(2 * i),
                              std::uint8_t(*value >> 8), std::uint8_t(*value & 0xFF)},
                             OpWriteParam, 6, 6);
}
