// SPDX-License-Identifier: GPL-3.0-or-later
#include "measurement.h"

#include <QCoreApplication>

#include "fieldtext/fieldnumber.h"
#include "measurementdecoder.h"
#include "operations/linetalk.h"
#include "sensor/parameters.h"

#include <cmath>

namespace operations {

using fieldtext::fieldNumber;
using fieldtext::floorByte;

namespace {
// Turns the Modbus fields of the window into one read request, once or on a timer. A cyclic run
// takes the same path as a single measurement: each timeout enters tick, which keeps the poll
// count and calls singleMeasurement, which checks the fields and hands the request to the exchange
// with the decoder for its reply. The fields are read anew for each request, so an edit during
// polling takes effect at the next tick.
constexpr double kMaxRegisterCount = 7;
constexpr double kShortestInterval = 50;
constexpr double kLongestInterval = 60000;
constexpr double kCounterWrap = 65535;
} // namespace

Measurement::Measurement(LineTalk &lineTalk, Form &form, MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_lineTalk(lineTalk), m_form(form), m_messages(messages)
{
    connect(&m_pollTimer, &QTimer::timeout, this, &Measurement::tick);
    connect(&m_lineTalk, &LineTalk::lineEvent, this, [this](const LineEvent &event) {
        // What was read before the adapter went is no reading of the present, until a reply
        // comes once it is back.
        if (event.kind == LineEvent::Kind::DeviceLost)
            m_form.setValuesCurrent(false);
    });
}

void Measurement::singleMeasurement()
{
    const auto station = fieldNumber(m_form.text(Field::Station));
    if (!station)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的设备地址格式有误!")});
    const auto function = fieldNumber(m_form.text(Field::Function));
    if (!function)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的功能码格式有误!")});
    const auto count = fieldNumber(m_form.text(Field::RegisterCount));
    if (!count)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的数据长度格式有误!")});
    const auto start = fieldNumber(m_form.text(Field::StartRegister));
    if (!start)
        return m_messages.show(
            {QCoreApplication::translate("operations", "你输入的起始地址格式有误!")});
    // No lower bound: a count of 0 or below is sent as it comes out.
    if (std::floor(*count) > kMaxRegisterCount)
        return m_messages.show({QCoreApplication::translate(
            "operations", "你输入的数据长度格式有误,正确的值应该为1-7!")});

    // A number that does not fit a byte leaves that byte 0; the request still goes out.
    const modbus::RequestHead head = {floorByte(*station).value_or(0),
                                      fieldtext::roundedByte(*function).value_or(0),
                                      0,
                                      floorByte(*start).value_or(0),
                                      0,
                                      floorByte(*count).value_or(0)};
    m_lineTalk.guardedSend(head, modbus::Rendering::TwoDigit, [this](QByteArrayView reply) {
        decodeMeasurement(reply, m_form);
        m_form.setValuesCurrent(true);
    });
}

void Measurement::startCyclic()
{
    m_form.setText(Field::PollCount, QStringLiteral("1"));
    m_lineTalk.restartEventCount();
    const auto interval = fieldNumber(m_form.text(Field::PollInterval));
    if (!interval)
        return m_messages.show({QCoreApplication::translate(
            "operations", "你输入的定时时长格式有误，应该为数字，值范围为100-60000!")});
    const double whole = std::floor(*interval);
    if (whole > kLongestInterval || whole < kShortestInterval)
        return m_messages.show({QCoreApplication::translate(
            "operations", "你输入的定时时长格式有误，应该为数字，值范围为50-60000!")});
    m_pollTimer.start(int(sensor::roundHalfEven(*interval)));
}

void Measurement::stopCyclic()
{
    // A request already sent keeps its handler, so its reply is still decoded after the stop.
    m_pollTimer.stop();
}

void Measurement::tick()
{
    // A tick that falls due while a message is open is dropped, so that a bad field shows one
    // box at a time instead of a pile of them.
    if (m_messages.isOpen())
        return;
    if (!fieldNumber(m_form.text(Field::RegisterCount)))
        m_form.setText(Field::RegisterCount, QStringLiteral("1"));
    double counter = fieldNumber(m_form.text(Field::PollCount)).value_or(0);
    if (counter > kCounterWrap) {
        counter = 0;
        m_form.setText(Field::PollCount, QStringLiteral("0"));
    }
    if (!m_lineTalk.isPortReady() && !m_lineTalk.regainPort())
        return;
    m_form.setText(Field::PollCount, QString::number(qint64(counter) + 1));
    singleMeasurement();
}

} // namespace operations
