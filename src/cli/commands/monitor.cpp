// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor.h"

#include "cli/exitstatus.h"
#include "cli/lineoptions.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "master/line.h"
#include "modbus/crc.h"
#include "modbus/hextext.h"
#include "modbus/linetiming.h"
#include "quit/quitonsignals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

namespace cli {

using master::Line;
using modbus::FrameCutter;
using modbus::silentInterval;

using namespace std::chrono;

namespace {

// A USB adapter hands on what it received when its latency timer runs out, 16 ms by default:
// a pause that long may fall inside a frame.
constexpr milliseconds kAdapterLatency{20};
// A longer pause inside a frame comes from a latency timer set longer, up to 255 ms on an FTDI
// adapter, or from this program not reading for a while on a loaded machine. A piece waits that
// long for the rest of its frame and no longer, so that one nothing completes still comes out
// soon; bytes that cannot complete it give it up as soon as they are in. Only a good CRC over
// the length its first bytes announce joins it to what follows.
constexpr milliseconds kLongestAdapterLatency{255};

FrameCutter cutterFor(int baud)
{
    const microseconds silence = silentInterval(baud);
    return {silence, silence + kAdapterLatency, silence + kLongestAdapterLatency};
}

QString verdictText(QByteArrayView bytes, bool crcGood)
{
    if (crcGood)
        return QStringLiteral("crc ok");
    if (bytes.size() < 3)
        return QStringLiteral("no frame");
    return QStringLiteral("crc BAD, received %1, computed %2")
        .arg(modbus::crcText(modbus::carriedCrc(bytes)),
             modbus::crcText(modbus::crc16(bytes.first(bytes.size() - 2))));
}

} // namespace

Monitor::Monitor(Line &line, QObject *parent)
    : QObject(parent), m_line(line), m_cutter(cutterFor(line.baudRate()))
{
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);
    connect(&m_silence, &QTimer::timeout, this, &Monitor::silenceEnded);
    connect(&m_line.device(), &QIODevice::readyRead, this, &Monitor::receive);
}

void Monitor::receive()
{
    const QByteArray bytes = m_line.device().readAll();
    print(m_cutter.receive(bytes, FrameCutter::Clock::now()));
    awaitSilence();
}

void Monitor::silenceEnded()
{
    print(m_cutter.close(FrameCutter::Clock::now()));
    awaitSilence();
}

void Monitor::awaitSilence()
{
    if (m_cutter.holding())
        // Past already, on a loaded machine: due at once, as a negative interval starts nothing.
        m_silence.start(std::max(
            milliseconds(0), ceil<milliseconds>(m_cutter.deadline() - FrameCutter::Clock::now())));
}

void Monitor::flush()
{
    print(m_cutter.flush());
}

void Monitor::print(const QList<FrameCutter::Frame> &frames)
{
    const auto wallNow = system_clock::now();
    const auto now = FrameCutter::Clock::now();
    for (const FrameCutter::Frame &frame : frames) {
        const auto at = wallNow - duration_cast<system_clock::duration>(now - frame.at);
        const QString time = QDateTime::fromMSecsSinceEpoch(
                                 duration_cast<milliseconds>(at.time_since_epoch()).count())
                                 .toString(QStringLiteral("HH:mm:ss.zzz"));
        const bool crcGood = modbus::crcValid(frame.bytes);
        const QString meaning =
            crcGood ? QStringLiteral("  ") + m_meaning.describe(frame.bytes) : QString();
        if (!printLine(QStringLiteral("%1  %2  %3%4")
                           .arg(time, modbus::hexText(frame.bytes),
                                verdictText(frame.bytes, crcGood), meaning)))
            return emit outputFailed();
    }
}

namespace {

// clang-format off
constexpr const char *kHelp = R"help(Listens to the line and sends nothing: the bus monitor for a line where another master (a
PLC, a logger) talks to the sensor. Each frame is printed with the time its first byte
arrived, its bytes, its CRC verdict and what it means, in the English window's words
("request: read station 1 registers 0–1 (moisture, temperature)", "reply: moisture 33.33 %,
temperature 22.34 °C").

A frame ends after 3.5 characters of silence at --baud. Where a USB adapter blurs the timing,
joining frames or pausing within one, the lengths that a frame's first bytes tell and its CRC
find the frames, as long as such a pause lasts no more than 255 ms. Bytes that make no frame
are printed as they came. Runs until Ctrl+C.

A device server that carries the line's bytes (tcp://) can be monitored; one that speaks
Modbus TCP (modbus-tcp://) cannot: it tells each client only the replies to its own requests.)help";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp);
}

int runMonitor(const CommandLine &commandLine)
{
    if (!commandLine.arguments().isEmpty())
        refuse(QStringLiteral("monitor takes no arguments, not \"%1\"")
                   .arg(commandLine.arguments().join(QLatin1Char(' '))));
    const LineOptions options = lineOptions(commandLine);
    if (options.address.modbusTcp)
        refuse(QStringLiteral("monitor cannot listen through %1: a Modbus TCP device server "
                              "tells each client only the replies to its own requests, never "
                              "what else goes over its serial line. A device server that "
                              "carries the line's bytes as they are can be monitored as tcp://")
                   .arg(options.address.name));
    QString error;
    const std::unique_ptr<Line> line =
        Line::open(options.address, options.baud, QIODevice::ReadOnly, &error);
    if (!line) {
        tell(error);
        return LineFailed;
    }
    stopOnSignals();
    Monitor monitor(*line);
    QObject::connect(line.get(), &Line::lost, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    QObject::connect(&monitor, &Monitor::outputFailed, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    tell(QStringLiteral("listening to %1 at %2 baud, sending nothing; Ctrl+C ends")
             .arg(options.address.name)
             .arg(options.baud));
    quit::exec();
    monitor.flush();
    if (line->isLost()) {
        tell(QStringLiteral("the line failed: ") + line->lostReason());
        return LineFailed;
    }
    return Success;
}

} // namespace

constexpr CommandEntry commands::monitor{
    "monitor",   "monitor",  "print the frames on a line, sending nothing",
    description, runMonitor, LineChoice};

} // namespace cli
