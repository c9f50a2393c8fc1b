// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceaddress.h"

#include <QCoreApplication>

#include "fieldtext/fieldnumber.h"
#include "modbus/request.h"
#include "operations/linetalk.h"
#include "sensor/linesettings.h"
#include "sensor/registermap.h"

#include <cmath>

namespace operations {

using fieldtext::fieldNumber;

namespace {

// The echo of the address write is 8 bytes and the query's reply 7; either is shown once 6 are
// in, which hold the byte each decoder needs.
constexpr int kReplyThreshold = 6;
// Made when shown, in the language of the window.
QString addressRange()
{
    return QCoreApplication::translate("operations", "请指定正确的设备地址，正确值范围为1-35");
}

} // namespace

DeviceAddress::DeviceAddress(LineTalk &lineTalk, Form &form, MessageBoxes &messages)
    : m_lineTalk(lineTalk), m_form(form), m_messages(messages)
{}

void DeviceAddress::showAddress(int address)
{
    m_form.setText(Field::CurrentAddress, QString::number(address));
    m_form.setText(Field::Station, QString::number(address));
}

void DeviceAddress::change()
{
    const auto oldNumber = fieldNumber(m_form.text(Field::CurrentAddress));
    if (!oldNumber)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的原设备地址格式有误!")});
    const auto newNumber = fieldNumber(m_form.text(Field::NewAddress));
    if (!newNumber)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的目标设备地址格式有误!")});
    const double oldAddress = std::floor(*oldNumber);
    const double newAddress = std::floor(*newNumber);
    if (oldAddress == 0 || newAddress == 0)
        return m_messages.show({addressRange()});
    if (newAddress > sensor::HighestAddress)
        return m_messages.show({addressRange() + QLatin1Char('!')});
    if (oldAddress < 0 || oldAddress > 255 || newAddress < 0)
        return m_messages.show({addressRange()});
    m_lineTalk.unguardedSend(modbus::writeRegisterHead(std::uint8_t(oldAddress),
                                                       sensor::AddressRegister,
                                                       std::uint8_t(newAddress)),
                             kReplyThreshold, [this](QByteArrayView reply) {
                                 // The sensor echoes the write: the new address is the low
                                 // byte of the echoed value.
                                 if (const auto address = replyByte(reply, 5))
                                     showAddress(*address);
                             });
}

void DeviceAddress::query()
{
    m_lineTalk.unguardedSend(modbus::readRegistersHead(sensor::QueryStation, 0, 1), kReplyThreshold,
                             [this](QByteArrayView reply) {
                                 // The station that answered.
                                 if (const auto address = replyByte(reply, 0))
                                     showAddress(*address);
                             });
}

} // namespace operations
