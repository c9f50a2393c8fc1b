// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"
#include "lineevent.h"
#include "messages.h"
#include "modbus/hextext.h"
#include "modbus/request.h"

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

namespace serial {
class SerialLine;
}

namespace operations {

Q_DECLARE_LOGGING_CATEGORY(lcLineTalk)

// Byte i of a reply, if it arrived. Decoders take bytes only through this.
inline std::optional<std::uint8_t> replyByte(QByteArrayView reply, qsizetype i)
{
    if (i < 0 || i >= reply.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(reply[i]);
}

// The window's talk on its line: one request at a time, through one of two send sequences, and
// every receive event shown and handed to what the newest request said its reply is for. Replies
// are taken by position: nothing ties a reply to its request but that, so a late reply is decoded
// as the answer to a newer one.
//
// It alone listens to the line. What happens there it tells once, in order, as line events, after
// the window's fields have followed it.
class LineTalk : public QObject
{
    Q_OBJECT

public:
    // What a reply is for: called with the bytes of each receive event until the next request.
    // An empty handler leaves replies shown but not decoded.
    using ReplyHandler = std::function<void(QByteArrayView reply)>;

    LineTalk(serial::SerialLine &line, Form &form, MessageBoxes &messages,
             QObject *parent = nullptr);

    // Measurement and register reads. A closed port is told with a message and the red light, and
    // ends the port's readiness; otherwise the light turns yellow and the request goes out,
    // awaiting a normal read reply.
    void guardedSend(const modbus::RequestHead &head, modbus::Rendering rendering,
                     ReplyHandler forReply);

    // Writes, address change and query: the request is prepared and shown in any case, sent with
    // the green light when the port is open, and the light turns red when it is not. A receive
    // event comes once replyThreshold bytes have arrived.
    void unguardedSend(const modbus::RequestHead &head, int replyThreshold, ReplyHandler forReply);

    // What a receive event does with the bytes it took: counts itself, drops what came after,
    // shows them, decodes them as the newest request said and turns the light green.
    void receive(QByteArrayView bytes);

    // Whether cyclic polling may send: the port was chosen or saved, and no request has found it
    // closed since.
    bool isPortReady() const { return m_portReady; }
    void setPortReady(bool ready) { m_portReady = ready; }
    // A port whose device went away, or was not there when it was chosen, is opened again once
    // it is back: that port, never another. True when it opened, and polling may send again.
    // Each request and each tick asks while the port is away.
    bool regainPort();

    // Every event of the line counts: receive events, line errors, a lost device.
    qint32 eventCount() const { return m_eventCount; }
    // Cyclic polling starts counting at 1.
    void restartEventCount();

signals:
    void lineEvent(const operations::LineEvent &event);

private:
    // False when the line refuses the frame.
    bool send(const modbus::RequestFrame &frame);
    void arrived(const QByteArray &bytes, const QByteArray &taken);
    void discarded(const QByteArray &bytes);
    void lineTrouble(LineEvent::Kind kind, const QString &reason);
    void countEvent();
    void decode(QByteArrayView reply);
    void openRefused();
    // Why a request finds the port closed, as the window tells it.
    QString portClosedMessage() const;

    serial::SerialLine &m_line;
    Form &m_form;
    MessageBoxes &m_messages;
    ReplyHandler m_forReply;
    qint32 m_eventCount = 0;
    bool m_portReady = false;
    // The port's device is away: pulled out, or not plugged in when the port was chosen; or its
    // device server does not answer.
    bool m_portAway = false;
    bool m_regaining = false;
    // A device server's connection asked for by regainPort() is being made.
    bool m_reconnecting = false;
    // The last refusal told, so that the attempts while the device is away tell each reason once.
    QString m_refusalTold;
};

} // namespace operations
