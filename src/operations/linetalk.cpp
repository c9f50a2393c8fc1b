// SPDX-License-Identifier: GPL-3.0-or-later
#include "linetalk.h"

#include <QCoreApplication>

#include "modbus/rtubytes.h"
#include "serial/openfailuretext.h"
#include "serial/portinfo.h"
#include "serial/serialline.h"

#include <limits>
#include <utility>

namespace operations {

Q_LOGGING_CATEGORY(lcLineTalk, "hv.exchange", QtInfoMsg)

using modbus::frameBytes;
using modbus::hexText;
using modbus::requestText;
using modbus::sealedFrame;

LineTalk::LineTalk(serial::SerialLine &line, Form &form, MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_line(line), m_form(form), m_messages(messages)
{
    connect(&m_line, &serial::SerialLine::arrived, this, &LineTalk::arrived);
    connect(&m_line, &serial::SerialLine::discarded, this, &LineTalk::discarded);
    connect(&m_line, &serial::SerialLine::lineError, this,
            [this](const QString &reason) { lineTrouble(LineEvent::Kind::LineError, reason); });
    connect(&m_line, &serial::SerialLine::deviceLost, this, [this](const QString &reason) {
        m_portAway = true;
        lineTrouble(LineEvent::Kind::DeviceLost, reason);
    });
    // The port's own events: no events of the line, so not counted.
    const auto tellPort = [this](LineEvent::Kind kind) {
        emit lineEvent(
            LineEvent::withReason(kind, serial::portText(m_line.portName(), m_line.device())));
    };
    connect(&m_line, &serial::SerialLine::opened, this, [this, tellPort] {
        // A device server answers after it was asked: polling goes on once it is back.
        if (std::exchange(m_portAway, false))
            m_portReady = true;
        m_reconnecting = false;
        m_refusalTold.clear();
        tellPort(LineEvent::Kind::PortOpened);
    });
    connect(&m_line, &serial::SerialLine::closed, this,
            [tellPort] { tellPort(LineEvent::Kind::PortClosed); });
    connect(&m_line, &serial::SerialLine::openRefused, this, &LineTalk::openRefused);
}

void LineTalk::openRefused()
{
    const serial::OpenFailure &failure = m_line.openFailure();
    // A device server's answer comes after regainPort() asked for it.
    const bool regaining = m_regaining || std::exchange(m_reconnecting, false);
    // Once away, the device is waited for whatever the attempts meet: an adapter plugged back
    // in may be busy or closed to us for a moment while the system sets it up.
    if (!regaining)
        m_portAway = serial::isAway(failure);
    const QString reason = serial::openFailureText(failure);
    if (regaining && reason == m_refusalTold)
        return;
    m_refusalTold = reason;
    emit lineEvent(LineEvent::withReason(LineEvent::Kind::OpenRefused, reason));
}

bool LineTalk::regainPort()
{
    // A device server that has not answered yet is away until it does.
    if (m_line.isConnecting())
        m_portAway = true;
    if (!m_portAway || m_line.isOpen())
        return false;
    m_regaining = true;
    const bool opened = m_line.reopen();
    m_regaining = false;
    m_reconnecting = m_line.isConnecting();
    if (opened)
        m_portReady = true;
    return opened;
}

QString LineTalk::portClosedMessage() const
{
    // Made when shown, in the language of the window.
    if (m_portAway && (m_line.isConnecting() || serial::isAway(m_line.openFailure())))
        return serial::adapterGoneText(m_line.portName().isEmpty() ? m_line.device()
                                                                   : m_line.portName());
    return QCoreApplication::translate("operations", "打开串口出错，请确定串口是否已被占用");
}

void LineTalk::guardedSend(const modbus::RequestHead &head, modbus::Rendering rendering,
                           ReplyHandler forReply)
{
    m_form.setText(Field::Reply, QString());
    const modbus::RequestFrame frame = sealedFrame(head);
    if (!m_line.isOpen() && !regainPort()) {
        // Refused, and told as refused: the log shows which request found the port closed.
        send(frame);
        m_messages.show({portClosedMessage()});
        m_form.showLight(Light::Red);
        m_portReady = false;
        return;
    }
    m_form.showLight(Light::Yellow);
    m_line.discardInput();
    // Station, function, byte count, two bytes a register, the CRC.
    m_line.arm(2 * frame[5] + 5);
    m_forReply = std::move(forReply);
    // A refused write is skipped like any other failing step: yellow light and text stay.
    send(frame);
    m_form.setText(Field::Request, requestText(frame, rendering));
}

void LineTalk::unguardedSend(const modbus::RequestHead &head, int replyThreshold,
                             ReplyHandler forReply)
{
    if (!m_line.isOpen())
        regainPort();
    m_forReply = std::move(forReply);
    m_form.setText(Field::Reply, QString());
    m_line.discardInput();
    const modbus::RequestFrame frame = sealedFrame(head);
    m_line.arm(replyThreshold);
    m_form.setText(Field::Request, requestText(frame, modbus::Rendering::TwoDigit));
    if (m_line.isOpen())
        m_form.showLight(Light::Green);
    // A closed port, or a write the port refuses: red, the request text kept.
    if (!send(frame))
        m_form.showLight(Light::Red);
}

bool LineTalk::send(const modbus::RequestFrame &frame)
{
    if (!m_line.send(frameBytes(frame))) {
        qCDebug(lcLineTalk) << "not sent:" << hexText(frameBytes(frame)) << m_line.errorString();
        emit lineEvent(LineEvent::refused(frame, m_line.errorString()));
        return false;
    }
    // Stamped once the bytes have left: the reply's latency runs from here.
    emit lineEvent(LineEvent::sent(frame, m_line.baudRate()));
    qCDebug(lcLineTalk) << "sent" << hexText(frameBytes(frame)) << "awaiting"
                        << m_line.armedLength() << "bytes";
    return true;
}

void LineTalk::arrived(const QByteArray &bytes, const QByteArray &taken)
{
    emit lineEvent(LineEvent::arrived(bytes, taken.size()));
    if (!taken.isEmpty())
        receive(taken);
}

void LineTalk::discarded(const QByteArray &bytes)
{
    emit lineEvent(LineEvent::discarded(bytes));
}

void LineTalk::lineTrouble(LineEvent::Kind kind, const QString &reason)
{
    countEvent();
    emit lineEvent(LineEvent::withReason(kind, reason));
}

void LineTalk::countEvent()
{
    if (m_eventCount < std::numeric_limits<qint32>::max())
        ++m_eventCount;
    m_form.setText(Field::EventCount, QString::number(m_eventCount));
}

void LineTalk::restartEventCount()
{
    m_eventCount = 1;
    m_form.setText(Field::EventCount, QStringLiteral("1"));
}

void LineTalk::receive(QByteArrayView bytes)
{
    qCDebug(lcLineTalk) << "receive event" << m_eventCount + 1 << "took" << hexText(bytes);
    countEvent();
    // Whatever came in after the reply was taken goes too.
    m_line.discardInput();
    m_form.setText(Field::Reply, modbus::replyText(bytes));
    decode(bytes);
    m_form.showLight(Light::Green);
}

void LineTalk::decode(QByteArrayView reply)
{
    // An exception reply carries an error code, not data: it is shown, but decoding it would
    // put the code into a value field.
    const auto function = replyByte(reply, 1);
    if (function && (*function & modbus::ExceptionFlag)) {
        qCDebug(lcLineTalk) << "an exception reply is shown, not decoded";
        return;
    }
    if (m_forReply)
        m_forReply(reply);
}

} // namespace operations
