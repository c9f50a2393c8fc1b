// SPDX-License-Identifier: GPL-3.0-or-later
#include "registerread.h"

#include "fieldtext/fieldnumber.h"
#include "linetalk.h"

namespace operations {

using fieldtext::floorByte;

RegisterRead::RegisterRead(LineTalk &lineTalk, const Form &form)
    : m_lineTalk(lineTalk), m_form(form)
{}

void RegisterRead::read(int offset, Target target)
{
    m_target = std::move(target);
    const auto start = fieldtext::fieldNumber(m_form.text(Field::StartRegister));
    // A field that gives no byte leaves it 0, and the request still goes out: a start register
    // of 250 reads register 0 for parameter 6.
    const modbus::RequestHead head = {
        floorByte(m_form.text(Field::Station)).value_or(0),
        fieldtext::roundedByte(m_form.text(Field::Function)).value_or(0),
        0,
        start ? floorByte(*start + offset).value_or(0) : std::uint8_t(0),
        0,
        1};
    m_lineTalk.guardedSend(head, modbus::Rendering::Short, [this](QByteArrayView reply) {
        // A byte missing from a short reply counts as 0.
        m_target(
            std::uint16_t(replyByte(reply, 3).value_or(0) * 256 + replyByte(reply, 4).value_or(0)));
    });
}

} // namespace operations
