// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame.h"

#include "modbus/rtubytes.h"
#include "sensor/registermap.h"

#include <algorithm>

namespace meaning {

using modbus::byteAt;
using modbus::wordAt;

namespace {

// A request's fields from its first six bytes, whatever follows them.
Request requestFromHead(QByteArrayView head)
{
    Request request;
    request.station = byteAt(head, 0);
    request.function = byteAt(head, 1);
    const int address = wordAt(head, 2);
    const std::uint16_t word = wordAt(head, 4);
    // An address query is an ordinary read told apart by its station alone, so first and count are
    // filled for it too. A function other than these two keeps Kind::Other with only station and
    // function set.
    if (request.function == modbus::ReadHoldingRegisters) {
        request.kind = request.station == sensor::QueryStation ? Request::Kind::AddressQuery
                                                               : Request::Kind::Read;
        request.first = address;
        request.count = word;
    } else if (request.function == modbus::WriteSingleRegister) {
        request.kind = address == sensor::AddressRegister ? Request::Kind::AddressChange
                                                          : Request::Kind::Write;
        request.address = address;
        request.value = word;
        // -1 marks a written register that is none of the parameters.
        request.parameter = sensor::parameterWrittenAt(address).value_or(-1);
    }
    return request;
}

// The registers a read reply carries, as far as its bytes reach; first < 0: which registers they
// are is not known.
std::vector<RegisterValue> registersOf(QByteArrayView reply, int first, int count)
{
    std::vector<RegisterValue> values;
    // Floored at 0 because a reply under three bytes would make it negative, and clamp needs its
    // upper bound not below its lower one. It only limits the reservation, so a large count with a
    // short reply does not claim memory for nothing.
    const qsizetype held = std::max<qsizetype>(0, (reply.size() - 3) / 2);
    values.reserve(std::size_t(std::clamp<qsizetype>(count, 0, held)));
    // A register counts only when both its bytes arrived: with count 2, seven bytes give two
    // registers, but six give one, as the second would need index 6.
    for (int k = 0; k < count && 3 + 2 * qsizetype(k) + 1 < reply.size(); ++k) {
        const Register reg = first < 0 ? Register{} : registerAt(first + k);
        values.push_back({reg, modbus::replyRegister(reply, k)});
    }
    return values;
}

Reply exceptionReply(QByteArrayView reply)
{
    Reply meaning;
    // Without a third byte there is no code to tell, so the reply means Nothing, though its
    // station is kept.
    meaning.kind = reply.size() > 2 ? Reply::Kind::Exception : Reply::Kind::Nothing;
    meaning.station = byteAt(reply, 0);
    meaning.exceptionCode = reply.size() > 2 ? byteAt(reply, 2) : 0;
    return meaning;
}

} // namespace

Register registerAt(int address)
{
    if (address == sensor::MoistureRegister)
        return {Register::Kind::Moisture, address};
    if (address == sensor::TemperatureRegister)
        return {Register::Kind::Temperature, address};
    if (const auto parameter = sensor::parameterReadAt(address))
        return {Register::Kind::Parameter, address, *parameter};
    if (address == sensor::ResistanceRegister)
        return {Register::Kind::Resistance, address};
    return {Register::Kind::Other, address};
}

Request requestOf(const modbus::RequestFrame &frame)
{
    return requestFromHead(modbus::frameBytes(frame));
}

Reply replyTo(const modbus::RequestFrame &request, QByteArrayView reply)
{
    // The function byte is needed to tell an exception from an answer; without it the default
    // reply, Nothing, goes back.
    if (reply.size() < 2)
        return {};
    // Tested before the request's kind, since an exception can answer any of them and its third
    // byte is a code, not data.
    if (byteAt(reply, 1) & modbus::ExceptionFlag)
        return exceptionReply(reply);
    // A read reply names no registers, so their numbers have to come from the request.
    const Request asked = requestOf(request);
    Reply meaning;
    meaning.station = byteAt(reply, 0);
    switch (asked.kind) {
    case Request::Kind::Read:
        meaning.kind = Reply::Kind::Values;
        meaning.values = registersOf(reply, asked.first, asked.count);
        break;
    case Request::Kind::AddressQuery:
        meaning.kind = Reply::Kind::Address;
        break;
    case Request::Kind::Write:
    case Request::Kind::AddressChange: {
        // Station, function, register and value: the echo's first six bytes.
        if (reply.size() < 6)
            break;
        // The CRC is left out of the comparison. echoed is filled on a match as well, and a reply
        // too short for it stays Nothing.
        const QByteArrayView head = reply.first(6);
        meaning.echoed = requestFromHead(head);
        meaning.kind = head == modbus::frameBytes(request).first(6) ? Reply::Kind::Confirmed
                                                                    : Reply::Kind::EchoMismatch;
        break;
    }
    case Request::Kind::Other:
        break;
    }
    return meaning;
}

Heard hear(QByteArrayView frame, const std::optional<modbus::RequestFrame> &before)
{
    Heard heard;
    const std::uint8_t function = byteAt(frame, 1);
    // After a write, the station it went to speaks next with its echo, the same or not: the
    // window's log judges such a frame an echo that differs, and so does a listener.
    const bool echo = before && function == modbus::WriteSingleRegister &&
                      (*before)[1] == modbus::WriteSingleRegister &&
                      byteAt(frame, 0) == (*before)[0] && frame.size() == modbus::RequestLength;
    heard.isReply =
        (function & modbus::ExceptionFlag) || echo ||
        (function == modbus::ReadHoldingRegisters && frame.size() != modbus::RequestLength);
    if (!heard.isReply) {
        heard.request = frame.size() == modbus::RequestLength ? requestFromHead(frame) : Request{};
        heard.request.station = byteAt(frame, 0);
        heard.request.function = function;
        return heard;
    }
    if (function & modbus::ExceptionFlag) {
        heard.reply = exceptionReply(frame);
        return heard;
    }
    // An echo, or a read reply: it answers the read before it when it carries as many registers
    // as that asked for.
    const int registers = byteAt(frame, 2) / 2;
    const bool answersRead = before && (*before)[1] == modbus::ReadHoldingRegisters &&
                             requestOf(*before).count == registers;
    if (echo || answersRead) {
        heard.reply = replyTo(*before, frame);
        return heard;
    }
    heard.reply.kind = Reply::Kind::Registers;
    heard.reply.station = byteAt(frame, 0);
    heard.reply.values = registersOf(frame, -1, registers);
    return heard;
}

} // namespace meaning
