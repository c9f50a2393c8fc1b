#include "simserver.h"

#include "modbus/linetiming.h"
#include "ptydevice.h"

#include <QTime>
#include <utility>

namespace sim {

SimServer::SimServer(QIODevice *line, const SimOptions &options, QTextStream &log, QObject *parent)
    : QObject(parent), m_line(line), m_log(log), m_baud(options.baud),
      m_strictPty(options.strictBaud ? qobject_cast<PtyDevice *>(line) : nullptr),
      m_processingDelay(options.processingDelay), m_sensor(options.station, options.pt100),
      m_environment(options.meanSoil, options.seed), m_faults(options.faults, options.seed),
      m_framer(modbus::silentInterval(options.baud)),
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
    m_silence.start(std::chrono::ceil<std::chrono::milliseconds>(m_framer.deadline() -
                                                                 RtuFramer::Clock::now()));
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
    if (const int misheard = std::exchange(m_misheardBaud, 0)) {
        note(QStringLiteral("-- no reply: sent at %1 baud, the sensor runs at %2")
                 .arg(misheard)
                 .arg(m_baud));
        return;
    }
    const Answer answer =
        m_slave.answer(frame, m_environment.at(std::chrono::milliseconds(m_running.elapsed())));
    if (!answer.reply) {
        note(QStringLiteral("-- no reply: ") + answer.silence);
        return;
    }
    QStringList applied;
    Transmission transmission = m_faults.shape(*answer.reply, &applied);
    if (!applied.isEmpty())
        note(QStringLiteral("-- fault: ") + applied.join(QStringLiteral(", ")));
    if (transmission.isEmpty())
        return;
    transmission.first().pause += m_processingDelay;
    m_writer.send(transmission);
}

void SimServer::note(const char *direction, const QByteArray &bytes)
{
    note(QLatin1String(direction) + QLatin1Char(' ') +
         QString::fromLatin1(bytes.toHex(' ').toUpper()));
}

void SimServer::note(const QString &text)
{
    m_log << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) << text << Qt::endl;
}

} // namespace sim
