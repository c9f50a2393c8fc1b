/*
 * Turns the measurement fields of the form into a read request, once on demand or repeatedly on a
 * timer, and hands it to the exchange. The reply comes back later through the decoder registered
 * for OpMeasure, which fills the value fields. The cycle keeps its count in the text of
 * lblCounter, and it shares RxEventCount and PortReady with the exchange.
 */
#include "measurement.h"

#include "measurementdecoder.h"
#include "modbus/exchange.h"
#include "modbus/fieldnumber.h"

#include <cmath>

namespace {
constexpr double kMaxRegisterCount = 7;
constexpr double kShortestInterval = 50;
constexpr double kLongestInterval = 60000;
constexpr double kCounterWrap = 65535;
} // namespace

Measurement::Measurement(Exchange &exchange, Form &form, MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_exchange(exchange), m_form(form), m_messages(messages)
{
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    connect(&m_timer2, &QTimer::timeout, this, &Measurement::tick);
    // The exchange keeps this callback, which captures this object, so no measurement reply may
    // arrive after the object is gone.
    m_exchange.setDecoder(OpMeasure,
                          [this](QByteArrayView reply) { decodeMeasurement(reply, m_form); });
}

void Measurement::singleMeasurement()
{
    const auto station = fieldNumber(m_form.text(Field::txtStationID));
    if (!station)
        return m_messages.show({QStringLiteral("你输入的设备地址格式有误!")});
    const auto function = fieldNumber(m_form.text(Field::txtFunID));
    if (!function)
        return m_messages.show({QStringLiteral("你输入的功能码格式有误!")});
    const auto count = fieldNumber(m_form.text(Field::txtDataLength));
    if (!count)
        return m_messages.show({QStringLiteral("你输入的数据长度格式有误!")});
    const auto start = fieldNumber(m_form.text(Field::txtStartID));
    if (!start)
        return m_messages.show({QStringLiteral("你输入的起始地址格式有误!")});
    // No lower bound: a count of 0 or below is sent as it comes out.
    if (std::floor(*count) > kMaxRegisterCount)
        return m_messages.show({QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-7!")});

    // A number that does not fit a byte leaves that byte 0; the request still goes out.
    const RequestHead head = {floorByte(*station).value_or(0),
                              roundedByte(*function).value_or(0),
                              0,
                              floorByte(*start).value_or(0),
                              0,
                              floorByte(*count).value_or(0)};
    m_exchange.guardedSend(head, OpMeasure, Rendering::TwoDigit);
}

void Measurement::startCyclic()
{
    // The counters restart before the interval is checked, so a refused interval still resets
    // them, and a cycle already running goes on at its old pace.
    m_form.setText(Field::lblCounter, QStringLiteral("1"));
    m_exchange.state.RxEventCount = 1;
    m_form.setText(Field::lblErrCounter, QStringLiteral("1"));
    const auto interval = fieldNumber(m_form.text(Field::txtTimerSet));
    if (!interval)
        return m_messages.show(
            {QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!")});
    const double whole = std::floor(*interval);
    if (whole > kLongestInterval || whole < kShortestInterval)
        return m_messages.show(
            {QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!")});
    // Starting a running timer restarts it with the new interval.
    m_timer2.start(int(roundHalfEven(*interval)));
}

void Measurement::stopCyclic()
{
    // A request already sent is still answered and decoded.
    m_timer2.stop();
}

void Measurement::tick()
{
    // A tick that falls due while a message is open is dropped, so that a bad field shows one
    // box at a time instead of a pile of them.
    if (m_messages.isOpen())
        return;
    // An unreadable length is replaced here, so the cycle does not stop at that message; the other
    // fields can still raise theirs.
    if (!fieldNumber(m_form.text(Field::txtDataLength)))
        m_form.setText(Field::txtDataLength, QStringLiteral("1"));
    // At 65535 the label still goes on to 65536; the next tick finds that above the limit, starts
    // from 0 and shows 1.
    double counter = fieldNumber(m_form.text(Field::lblCounter)).value_or(0);
    if (counter > kCounterWrap) {
        counter = 0;
        m_form.setText(Field::lblCounter, QStringLiteral("0"));
    }
    // guardedSend clears PortReady when it finds the port closed, so later ticks stay quiet
    // instead of repeating its message.
    if (!m_exchange.state.PortReady)
        return;
    // Counts attempts, not replies: it rises even if a field is then refused.
    m_form.setText(Field::lblCounter, QString::number(qint64(counter) + 1));
    singleMeasurement();
}
