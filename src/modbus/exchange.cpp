/*
 * Sends one request at a time over the serial port and routes what comes back. A send leaves the
 * pending operation, and for register reads the target, in state; the receive event reads the
 * buffer, shows the bytes and passes them to the decoder or sink that state selects. A second send
 * before the reply therefore changes who gets it. Decoders and sinks must be registered
 * beforehand, as a reply without one is shown but not decoded.
 */
#include "exchange.h"

#include "frame.h"
#include "serial/serialcomm.h"

#include <limits>

namespace {
const QString kPortClosedMessage = QStringLiteral("打开串口出错，请确定串口是否已被占用");
}

Exchange::Exchange(SerialComm &comm, Form &form, MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_comm(comm), m_form(form), m_messages(messages)
{
    connect(&m_comm, &SerialComm::onComm, this, &Exchange::receive);
}

void Exchange::setDecoder(PendingOpCode op, Decoder decoder)
{
    // at() throws for an operation past the last slot, 6; slot 4 exists but has no operation.
    m_decoders.at(std::size_t(op)) = std::move(decoder);
}

void Exchange::setRegisterSink(int readTarget, RegisterSink sink)
{
    m_registerSinks.at(std::size_t(readTarget)) = std::move(sink);
}

void Exchange::disarmReceiver()
{
    // Old input is dropped first, so that bytes left from an earlier exchange are not taken for
    // the coming reply.
    m_comm.setInBufferCount(0);
    m_comm.setInputLen(0);
    m_comm.setInputMode(SerialComm::InputModeBinary);
    m_comm.setRThreshold(0);
}

void Exchange::guardedSend(const RequestHead &head, PendingOpCode op, Rendering rendering,
                           std::optional<qint16> readTarget)
{
    state.CommandText.clear();
    m_form.setText(Field::txtState, QString());
    if (readTarget)
        state.ReadTarget = *readTarget;
    // On a closed port the pending operation and the text in txtCommand stay those of the request
    // before.
    if (!m_comm.portOpen()) {
        m_messages.show({kPortClosedMessage});
        m_form.showLight(Light::Red);
        state.PortReady = false;
        return;
    }
    m_form.showLight(Light::Yellow);
    disarmReceiver();
    const RequestFrame frame = sealedFrame(head);
    // Station, function, byte count and two CRC bytes make 5, plus two per register: a count of 2
    // gives 9. Only the count's low byte is used.
    state.ReplyLength = qint16(2 * frame[5] + 5);
    // Threshold and pending operation are set before the write, so they are in place whenever the
    // reply arrives.
    m_comm.setRThreshold(state.ReplyLength);
    state.PendingOp = op;
    // A refused write is skipped like any other failing step: yellow light and text stay.
    m_comm.output(frameBytes(frame));
    state.CommandText = requestText(frame, rendering);
    m_form.setText(Field::txtCommand, state.CommandText);
}

void Exchange::unguardedSend(const RequestHead &head, PendingOpCode op, qint16 replyLength,
                             int threshold)
{
    // Recorded before the port is checked, so it changes even when nothing is sent.
    state.PendingOp = op;
    state.CommandText.clear();
    m_form.setText(Field::txtState, QString());
    disarmReceiver();
    const RequestFrame frame = sealedFrame(head);
    state.ReplyLength = replyLength;
    state.CommandText = requestText(frame, Rendering::TwoDigit);
    m_comm.setRThreshold(threshold);
    m_form.setText(Field::txtCommand, state.CommandText);
    if (!m_comm.portOpen()) {
        m_form.showLight(Light::Red);
        return;
    }
    m_form.showLight(Light::Green);
    // A write the port refuses shows like a closed port: red, the request text kept.
    if (!m_comm.output(frameBytes(frame)))
        m_form.showLight(Light::Red);
}

void Exchange::receive()
{
    // Stops at the maximum, because signed overflow is undefined. Events other than received data
    // are counted too.
    if (state.RxEventCount < std::numeric_limits<qint32>::max())
        ++state.RxEventCount;
    m_form.setText(Field::lblErrCounter, QString::number(state.RxEventCount));
    if (m_comm.commEvent() != SerialComm::EvReceive)
        return;
    const QByteArray reply = m_comm.input();
    m_comm.setInBufferCount(0);
    handleReply(reply);
}

void Exchange::handleReply(QByteArrayView reply)
{
    m_form.setText(Field::txtState, replyText(reply));
    dispatch(reply);
    // Reached for exception replies and undecoded ones as well: green means that bytes came, not
    // that the request succeeded.
    m_form.showLight(Light::Green);
}

void Exchange::dispatch(QByteArrayView reply)
{
    // An exception reply (function code with its high bit set) carries an error code, not data:
    // it is shown, but decoding it would put the code into a value field.
    const auto function = replyByte(reply, 1);
    // A reply too short to have a function byte passes on, so decoders must cope with missing
    // bytes.
    if (function && (*function & 0x80))
        return;
    if (state.PendingOp == OpReadRegister) {
        const std::size_t target = std::size_t(state.ReadTarget);
        // A negative target turns into a huge unsigned number and fails this range check.
        if (target < m_registerSinks.size() && m_registerSinks[target]) {
            // A byte missing from a short reply counts as 0.
            const auto value = std::uint16_t(replyByte(reply, 3).value_or(0) * 256 +
                                             replyByte(reply, 4).value_or(0));
            // The high byte comes first: 0x01 and 0xF4 give 256 + 244 = 500.
            m_registerSinks[target](value);
        }
        return;
    }
    const std::size_t op = std::size_t(state.PendingOp);
    // The pending operation is not cleared afterwards, so a further reply goes to the same
    // decoder.
    if (op < m_decoders.size() && m_decoders[op])
        m_decoders[op](reply);
}
