#include "deviceaddress.h"

#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"

#include <cmath>

namespace {

constexpr std::uint8_t kAddressRegisterHigh = 0x0B;
// A read sent to this station is answered by the sensor whatever its own address.
constexpr std::uint8_t kQueryStation = 250;
constexpr double kHighestNewAddress = 35;
const QString kAddressRange = QStringLiteral("请指定正确的设备地址，正确值范围为1-35");

} // namespace

DeviceAddress::DeviceAddress(Exchange &exchange, Form &form, MessageBoxes &messages)
    : m_exchange(exchange), m_form(form), m_messages(messages)
{
    // The sensor echoes the write: station, 06, 0B 00, then the new address as the value, whose
    // low byte is byte 5.
    m_exchange.setDecoder(OpChangeAddress, [this](QByteArrayView reply) {
        if (const auto address = replyByte(reply, 5))
            showAddress(*address);
    });
    m_exchange.setDecoder(OpQueryAddress, [this](QByteArrayView reply) {
        if (const auto address = replyByte(reply, 0))
            showAddress(*address);
    });
}

void DeviceAddress::showAddress(int address)
{
    m_form.setText(txtSetID(0), QString::number(address));
    m_form.setText(Field::txtStationID, QString::number(address));
}

void DeviceAddress::change()
{
    const auto oldNumber = fieldNumber(m_form.text(txtSetID(0)));
    if (!oldNumber)
        return m_messages.show({QStringLiteral("你输入的原设备地址格式有误!")});
    const auto newNumber = fieldNumber(m_form.text(txtSetID(1)));
    if (!newNumber)
        return m_messages.show({QStringLiteral("你输入的目标设备地址格式有误!")});
    const double oldAddress = std::floor(*oldNumber);
    const double newAddress = std::floor(*newNumber);
    if (oldAddress == 0 || newAddress == 0)
        return m_messages.show({kAddressRange});
    if (newAddress > kHighestNewAddress)
        return m_messages.show({kAddressRange + QLatin1Char('!')});
    if (oldAddress < 0 || oldAddress > 255 || newAddress < 0)
        return m_messages.show({kAddressRange});
    m_exchange.unguardedSend(
        {std::uint8_t(oldAddress), 6, kAddressRegisterHigh, 0, 0, std::uint8_t(newAddress)},
        OpChangeAddress, 6, 6);
}

void DeviceAddress::query()
{
    // The reply has 7 bytes; the decoder needs only the first, so it runs once 6 are in.
    m_exchange.unguardedSend({kQueryStation, 3, 0, 0, 0, 1}, OpQueryAddress, 7, 6);
}
