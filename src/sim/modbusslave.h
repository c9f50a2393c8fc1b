// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conditions.h"
#include "sensor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace sim {

// What the slave does with one frame: the reply to put on the line, or none and why.
struct Answer
{
    std::optional<QByteArray> reply;
    QString silence;
};

// The sensor's Modbus RTU side: checks a frame as a slave on a shared bus must (a bad CRC or
// another station's frame is ignored), then serves function 3 (read holding registers) and
// function 6 (write single register, answered with the echo of the request). Anything else
// gets the standard exception reply.
class ModbusSlave
{
public:
    // The most registers one Modbus read may ask for.
    static constexpr int MaxReadCount = 125;

    // Whether another sensor on the line has this station address.
    using AddressTaken = std::function<bool(std::uint16_t)>;

    explicit ModbusSlave(Sensor &sensor, AddressTaken taken = aloneOnTheLine)
        : m_sensor(sensor), m_taken(std::move(taken))
    {}

    Answer answer(QByteArrayView frame, Conditions soil);

private:
    static bool aloneOnTheLine(std::uint16_t) { return false; }

    QByteArray readRegisters(QByteArrayView frame, Conditions soil) const;
    QByteArray writeRegister(QByteArrayView frame);
    // The exception reply, from the sensor's own address even to a query.
    QByteArray refusal(QByteArrayView frame, modbus::ModbusException e) const;

    Sensor &m_sensor;
    AddressTaken m_taken;
};

} // namespace sim
