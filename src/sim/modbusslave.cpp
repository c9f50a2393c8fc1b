// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbusslave.h"

#include "modbus/crc.h"
#include "modbus/request.h"

namespace sim {

using modbus::byteAt;
using modbus::ModbusException;
using modbus::ReadHoldingRegisters;
using modbus::wordAt;

Answer ModbusSlave::answer(QByteArrayView frame, Conditions soil)
{
    if (frame.size() < 4)
        return {std::nullopt, QStringLiteral("too short for a frame")};
    if (!modbus::crcValid(frame))
        return {std::nullopt, QStringLiteral("bad CRC")};
    const std::uint8_t station = byteAt(frame, 0);
    const std::uint8_t function = byteAt(frame, 1);
    const bool query = station == sensor::QueryStation && function == ReadHoldingRegisters;
    if (station != m_sensor.station() && !query)
        return {std::nullopt, QStringLiteral("for station %1").arg(station)};

    if (function != ReadHoldingRegisters && function != modbus::WriteSingleRegister)
        return {refusal(frame, ModbusException::IllegalFunction), {}};
    if (frame.size() != modbus::RequestLength)
        return {refusal(frame, ModbusException::IllegalDataValue), {}};
    if (function == ReadHoldingRegisters)
        return {readRegisters(frame, soil), {}};
    return {writeRegister(frame), {}};
}

QByteArray ModbusSlave::readRegisters(QByteArrayView frame, Conditions soil) const
{
    const std::uint8_t station = m_sensor.station();
    const int first = wordAt(frame, 2);
    const int count = wordAt(frame, 4);
    if (count < 1 || count > MaxReadCount)
        return refusal(frame, ModbusException::IllegalDataValue);
    if (first + count > sensor::ReadableRegisters)
        return refusal(frame, ModbusException::IllegalDataAddress);

    QByteArray reply;
    reply.append(char(station));
    reply.append(char(ReadHoldingRegisters));
    reply.append(char(2 * count));
    for (int r = first; r < first + count; ++r)
        modbus::appendWord(reply, m_sensor.readRegister(r, soil));
    return modbus::sealed(reply);
}

QByteArray ModbusSlave::writeRegister(QByteArrayView frame)
{
    const std::uint16_t address = wordAt(frame, 2);
    const std::uint16_t value = wordAt(frame, 4);
    // Two sensors at one address would both take every request to it and answer together, and
    // no request could tell them apart again, not even to move one of them away. A real sensor
    // cannot see who else is on its line; the simulator can, and refuses the move with 03
    // (illegal data value), the code the sensor gives any address it cannot take: the value is
    // what is wrong, not the register or the device.
    if (address == sensor::AddressRegister && value != m_sensor.station() && m_taken(value))
        return refusal(frame, ModbusException::IllegalDataValue);
    // The echo is the request itself, so it leaves from the old address; a new address
    // applies from the next request on.
    if (const auto refused = m_sensor.writeRegister(address, value))
        return refusal(frame, *refused);
    return frame.toByteArray();
}

QByteArray ModbusSlave::refusal(QByteArrayView frame, ModbusException e) const
{
    return modbus::exceptionReply(m_sensor.station(), byteAt(frame, 1),
                                  static_cast<std::uint8_t>(e));
}

} // namespace sim
