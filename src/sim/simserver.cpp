// SPDX-License-Identifier: GPL-3.0-or-later
#include "simserver.h"

#include "modbus/linetiming.h"
#include "ptydevice.h"

#include <QTime>
#include <algorithm>
#include <utility>

namespace sim {

SimServer::SimServer(QIODevice *line, const SimOptions &options, QTextStream &log, QObject *parent)
    : QObject(parent), m_line(line), m_log(log), m_baud(options.baud),
      m_strictPty(options.strictBaud ? qobject_cast<PtyDevice *>(line) : nullptr),
      m_processingDelay(options.processingDelay),
      m_profile(options.stations, options.pt100, options.meanSoil, options.seed, options.wetting),
      m_faults(options.faults, options.seed), m_framer(modbus::silentInterval(options.baud)),
      m_writer(line, modbus::characterTime(options.baud))
{
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);
    connect(&m_silence, &QTimer::timeout, this, &SimServer::closeFrame);
    connect(m_line, &QIODevice::readyRead, this, &SimServer::receive);
    connect(&m_writer, &PacedWriter::pieceSent, this,
            [this](const QByteArray &bytes) { note("tx", bytes); });
    m_running.start();
}

void SimServer::receive()
{
    const QByteArray bytes = m_line->readAll();
    if (bytes.isEmpty())
        return;
    const int peerBaud = m_strictPty ? m_strictPty->peerBaud() : m_baud;
    if (const auto frame = m_framer.receive(bytes, RtuFramer::Clock::now()))
        serve(*frame);
    if (peerBaud != m_baud)
        m_misheardBaud = peerBaud;
    // A deadline already past, on a loaded machine, is due at once: a timer given a negative
    // interval does not start, and the frame would wait for bytes that never come.
    m_silence.start(
        std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(
                                                   m_framer.deadline() - RtuFramer::Clock::now())));
}

void SimServer::closeFrame()
{
    if (const auto frame = m_framer.close(RtuFramer::Clock::now()))
        serve(*frame);
    else if (m_framer.receiving()) // the timer may wake a little early
        m_silence.start(1);
}

void SimServer::serve(const QByteArray &frame)
{
    note("rx", frame);
    // The exchange clears the mark, so the next frame starts unmarked. One arrival at another rate
    // is enough to mark the whole frame.
    if (const int misheard = std::exchange(m_misheardBaud, 0)) {
        note(QStringLiteral("-- no reply: sent at %1 baud, the sensor runs at %2")
                 .arg(misheard)
                 .arg(m_baud));
        // Returning before the profile sees the frame means that a misheard write changes no
        // register.
        return;
    }
    const Answers answers = m_profile.answer(frame, std::chrono::milliseconds(m_running.elapsed()));
    if (answers.replies.isEmpty()) {
        note(QStringLiteral("-- no reply: ") + answers.silence);
        return;
    }
    // On a real bus the sensors would all answer after their processing delay, over each
    // other. Here each reply stays whole and follows the one before without a pause, so that a
    // master sees more than one answer and the log shows whose they are.
    if (answers.replies.size() > 1)
        note(QStringLiteral("-- %1 sensors answer, back to back").arg(answers.replies.size()));
    // The processing delay is spent once, on the first reply that has anything to send. With 50 ms
    // and three replies, the added pauses are 50, 0 and 0.
    std::chrono::milliseconds delay = m_processingDelay;
    for (const QByteArray &reply : answers.replies) {
        QStringList applied;
        Transmission transmission = m_faults.shape(reply, &applied);
        if (!applied.isEmpty())
            note(QStringLiteral("-- fault: ") + applied.join(QStringLiteral(", ")));
        // A reply left with no pieces is skipped before the delay is used up, so the next reply
        // still waits for it.
        if (transmission.isEmpty())
            continue;
        transmission.first().pause += std::exchange(delay, {});
        m_writer.send(transmission);
    }
}

void SimServer::note(const char *direction, const QByteArray &bytes)
{
    note(QLatin1String(direction) + QLatin1Char(' ') +
         QString::fromLatin1(bytes.toHex(' ').toUpper()));
}

void SimServer::note(const QString &text)
{
    // Qt::endl also flushes, so each entry shows in the log as it happens.
    m_log << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) << text << Qt::endl;
}

} // namespace sim
