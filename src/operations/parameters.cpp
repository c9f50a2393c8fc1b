// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameters.h"

#include <QCoreApplication>

#include "fieldtext/fieldnumber.h"
#include "fieldtext/valuetext.h"
#include "modbus/request.h"
#include "operations/linetalk.h"
#include "operations/registerread.h"
#include "sensor/parameters.h"
#include "sensor/registermap.h"

namespace operations {

namespace {
// Made when shown, in the language of the window.
QString badValue()
{
    return QCoreApplication::translate("operations", "你输入的值有误!");
}
// The write's echo is 8 bytes; the reply is shown once 6 are in.
constexpr int kWriteReplyThreshold = 6;
} // namespace

Parameters::Parameters(LineTalk &lineTalk, RegisterRead &reads, Form &form, MessageBoxes &messages)
    : m_lineTalk(lineTalk), m_reads(reads), m_form(form), m_messages(messages)
{}

void Parameters::read(int i)
{
    m_reads.read(sensor::parameterReadOffset(i), [this, i](std::uint16_t value) {
        // The moisture scale shows as the factor it stands for, the others as they are.
        m_form.setText(parameterField(i), i == int(sensor::Parameter::MoistureScale)
                                              ? fieldtext::decimalText(value, 4, 1)
                                              : QString::number(value));
    });
}

void Parameters::write(int i)
{
    const auto typed = fieldtext::fieldNumber(m_form.text(parameterField(i)));
    const auto value =
        typed ? sensor::parameterRegisterValue(sensor::Parameter(i), *typed) : std::nullopt;
    if (!value)
        return m_messages.show({badValue()});
    const auto station = fieldtext::floorByte(m_form.text(Field::Station));
    if (!station)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的设备地址格式有误!")});
    m_lineTalk.unguardedSend(
        modbus::writeRegisterHead(*station, sensor::parameterWriteRegister(i), *value),
        kWriteReplyThreshold, {});
}

} // namespace operations
