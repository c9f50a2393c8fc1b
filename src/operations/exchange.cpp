#include "exchange.h"

#include "modbus/rtubytes.h"
#include "serial/serialline.h"

#include <limits>

namespace operations {

using modbus::frameBytes;
using modbus::Rendering;
using modbus::RequestFrame;
using modbus::RequestHead;
using modbus::requestText;
using modbus::sealedFrame;
using serial::SerialLine;

namespace {
const QString kPortClosedMessage = QStringLiteral("打开串口出错，请确定串口是否已被占用");
}

Exchange::Exchange(SerialLine &line, Form &form, MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_line(line), m_form(form), m_messages(messages)
{
    connect(&m_line, &SerialLine::received, this, &Exchange::receive);
    connect(&m_line, &SerialLine::lineError, this, &Exchange::countEvent);
    connect(&m_line, &SerialLine::deviceLost, this, &Exchange::countEvent);
}

void Exchange::guardedSend(const RequestHead &head, Rendering rendering, ReplyHandler forReply)
{
    m_form.setText(Field::Reply, QString());
    if (!m_line.isOpen()) {
        m_messages.show({kPortClosedMessage});
        m_form.showLight(Light::Red);
        m_portReady = false;
        return;
    }
    m_form.showLight(Light::Yellow);
    m_line.discardInput();
    const RequestFrame frame = sealedFrame(head);
    // Station, function, byte count, two bytes a register, the CRC.
    m_line.arm(2 * frame[5] + 5);
    m_forReply = std::move(forReply);
    // A refused write is skipped like any other failing step: yellow light and text stay.
    if (m_line.send(frameBytes(frame)))
        emit requestSent(frame);
    m_form.setText(Field::Request, requestText(frame, rendering));
}

void Exchange::unguardedSend(const RequestHead &head, int replyThreshold, ReplyHandler forReply)
{
    m_forReply = std::move(forReply);
    m_form.setText(Field::Reply, QString());
    m_line.discardInput();
    const RequestFrame frame = sealedFrame(head);
    m_line.arm(replyThreshold);
    m_form.setText(Field::Request, requestText(frame, Rendering::TwoDigit));
    if (!m_line.isOpen()) {
        m_form.showLight(Light::Red);
        return;
    }
    m_form.showLight(Light::Green);
    // A write the port refuses shows like a closed port: red, the request text kept.
    if (m_line.send(frameBytes(frame)))
        emit requestSent(frame);
    else
        m_form.showLight(Light::Red);
}

void Exchange::countEvent()
{
    if (m_eventCount < std::numeric_limits<qint32>::max())
        ++m_eventCount;
    m_form.setText(Field::EventCount, QString::number(m_eventCount));
}

void Exchange::restartEventCount()
{
    m_eventCount = 1;
    m_form.setText(Field::EventCount, QStringLiteral("1"));
}

void Exchange::receive(QByteArrayView bytes)
{
    countEvent();
    // Whatever came in after the reply was taken goes too.
    m_line.discardInput();
    m_form.setText(Field::Reply, modbus::replyText(bytes));
    decode(bytes);
    m_form.showLight(Light::Green);
}

void Exchange::decode(QByteArrayView reply)
{
    // An exception reply carries an error code, not data: it is shown, but decoding it would
    // put the code into a value field.
    const auto function = replyByte(reply, 1);
    if (function && (*function & modbus::ExceptionFlag))
        return;
    if (m_forReply)
        m_forReply(reply);
}

} // namespace operations
