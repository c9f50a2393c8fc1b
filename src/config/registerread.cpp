#include "registerread.h"

#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"

void readRegister(Exchange &exchange, const Form &form, int offset, qint16 readTarget)
{
    const auto start = fieldNumber(form.text(Field::txtStartID));
    // A field that gives no byte leaves it 0, and the request still goes out: a start register
    // of 250 reads register 0 for parameter 6.
    const RequestHead head = {floorByte(form.text(Field::txtStationID)).value_or(0),
                              roundedByte(form.text(Field::txtFunID)).value_or(0),
                              0,
                              start ? floorByte(*start + offset).value_or(0) : std::uint8_t(0),
                              0,
                              1};
    exchange.guardedSend(head, OpReadRegister, Rendering::Short, readTarget);
}
