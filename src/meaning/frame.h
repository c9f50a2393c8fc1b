// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/request.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <vector>

// What the frames on the sensor's bus mean for this sensor, told from their bytes and the sensor
// model, in no language: frametext puts it into words.
namespace meaning {

// What a register holds.
struct Register
{
    enum class Kind : std::uint8_t
    {
        Moisture,
        Temperature,
        Parameter,
        Resistance,
        Other
    };
    Kind kind = Kind::Other;
    int address = 0;
    int parameter = -1; // Parameter
};

// A register read with function 3, counted from 0.
Register registerAt(int address);

struct RegisterValue
{
    Register reg;
    std::uint16_t raw;
};

// What a request asks of the sensor.
struct Request
{
    enum class Kind : std::uint8_t
    {
        Read,          // first, count
        AddressQuery,  // a read sent to the query station, which every sensor answers
        Write,         // a register written with function 6: address, value, parameter
        AddressChange, // the station address written: value
        Other          // a function the sensor does not speak, or no whole request
    };
    Kind kind = Kind::Other;
    std::uint8_t station = 0;
    std::uint8_t function = 0;
    int first = 0;
    int count = 0;
    int address = 0;
    std::uint16_t value = 0;
    int parameter = -1; // Write of one of the parameters
};

Request requestOf(const modbus::RequestFrame &frame);

// What a reply tells of the request it answers, as far as its bytes reach.
struct Reply
{
    enum class Kind : std::uint8_t
    {
        Values,       // a read's registers, each as what it holds
        Address,      // the station that answered the address query
        Confirmed,    // a write's echo, equal to the write
        EchoMismatch, // a write's echo that differs: echoed holds what it echoes
        Exception,    // exceptionCode
        Registers,    // a read reply heard without the request it answers: raw values only
        Nothing       // it tells nothing
    };
    Kind kind = Kind::Nothing;
    std::uint8_t station = 0;
    std::vector<RegisterValue> values;
    Request echoed;
    std::uint8_t exceptionCode = 0;
};

Reply replyTo(const modbus::RequestFrame &request, QByteArrayView reply);

// A frame overheard on the bus: a request, or the reply to the request heard before it if any.
struct Heard
{
    bool isReply = false;
    Request request; // !isReply
    Reply reply;     // isReply
};

// frame: one whole frame with a good CRC.
Heard hear(QByteArrayView frame, const std::optional<modbus::RequestFrame> &before);

} // namespace meaning
