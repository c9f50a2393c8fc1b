#pragma once

#include "form.h"
#include "hextext.h"
#include "messages.h"

#include <QByteArrayView>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class SerialComm;

// Which decoder the next reply goes to. There is no code 4.
enum PendingOpCode : qint16
{
    OpNone = 0,
    OpMeasure = 1,
    OpReadRegister = 2,
    OpWriteParam = 3,
    OpChangeAddress = 5,
    OpQueryAddress = 6,
};

// Where a register read's value goes: 0..6 the parameter fields, 7 txtRA, 8 txtRB.
inline constexpr int kReadTargetRA = 7;
inline constexpr int kReadTargetRB = 8;
inline constexpr int kReadTargetCount = 9;

// The form-level state that every request leaves behind for its reply.
struct ExchangeState
{
    qint16 PendingOp = OpNone;
    qint16 ReplyLength = 0;
    qint16 ReadTarget = 0;
    QString CommandText;
    qint32 RxEventCount = 0;
    bool PortReady = false;
};

using RequestHead = std::array<std::uint8_t, 6>;

// Byte i of a reply, if it arrived. Decoders take bytes only through this.
inline std::optional<std::uint8_t> replyByte(QByteArrayView reply, qsizetype i)
{
    if (i < 0 || i >= reply.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(reply[i]);
}

// One request at a time: the two send sequences, and the receive handler that shows every reply
// and hands it to the decoder of the pending operation. Replies are taken by position; nothing
// ties a reply to its request but the state the last send left behind.
class Exchange : public QObject
{
    Q_OBJECT

public:
    using Decoder = std::function<void(QByteArrayView reply)>;
    using RegisterSink = std::function<void(std::uint16_t value)>;

    Exchange(SerialComm &comm, Form &form, MessageBoxes &messages, QObject *parent = nullptr);

    ExchangeState state;

    void setDecoder(PendingOpCode op, Decoder decoder);
    // The field that a register read fills, chosen by ReadTarget at the time the reply arrives.
    void setRegisterSink(int readTarget, RegisterSink sink);

    // Measurement and register reads. A closed port is reported with a message, the red light and
    // PortReady cleared; otherwise the light turns yellow and the request goes out.
    // readTarget is recorded (register reads only) before the port is checked.
    void guardedSend(const RequestHead &head, PendingOpCode op, Rendering rendering,
                     std::optional<qint16> readTarget = std::nullopt);

    // Writes, address change and query: the request is prepared and shown in any case, sent with
    // the green light when the port is open, and the light turns red when it is not.
    void unguardedSend(const RequestHead &head, PendingOpCode op, qint16 replyLength,
                       int threshold);

    // The serial component's onComm.
    void receive();
    // What a receive event does with the bytes it read: shows them, decodes them under the
    // pending operation and turns the light green.
    void handleReply(QByteArrayView reply);

private:
    void disarmReceiver();
    void dispatch(QByteArrayView reply);

    SerialComm &m_comm;
    Form &m_form;
    MessageBoxes &m_messages;
    std::array<Decoder, 7> m_decoders;
    std::array<RegisterSink, kReadTargetCount> m_registerSinks;
};
