// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensorprocess.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A process under a sanitizer on a busy machine takes its time to start.
constexpr int kStartTimeoutMs = 30000;
} // namespace

// Blocks until the child has printed its whole "listening on" line, has ended, or 30 seconds are
// over. Only the first case fills m_devicePath, so callers check isListening() before they use the
// path.
SensorProcess::SensorProcess(const QString &program, const QStringList &arguments)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_log += QString::fromUtf8(m_process.readAllStandardOutput()); });
    // Stderr goes straight to the test's own stderr, so m_log holds nothing but stdout.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    // The newline in the pattern keeps a path cut off between two reads from being taken:
    // "listening on /dev/pt" does not match until the rest of the line is there.
    static const QRegularExpression listening(QStringLiteral("listening on (\\S+)\n"));
    // A sensor that ends or keeps silent is found out by isListening().
    if (!QTest::qWaitFor([&] { return listening.match(m_log).hasMatch() || hasEnded(); },
                         kStartTimeoutMs))
        return;
    m_devicePath = listening.match(m_log).captured(1);
}

SensorProcess::~SensorProcess()
{
    if (hasEnded())
        return;
    // The child gets ten seconds to end by itself before it is killed. The last wait lets a killed
    // child finish before m_process is destroyed.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

std::unique_ptr<SensorProcess> SensorProcess::simulator(const QStringList &options, int baud)
{
    return std::make_unique<SensorProcess>(
        QStringLiteral(HV_SIM_PATH),
        options + QStringList{QStringLiteral("--baud"), QString::number(baud)});
}

std::unique_ptr<SensorProcess> SensorProcess::pymodbus()
{
    // Debian's pymodbus belongs to the system's interpreter, not to one earlier on the PATH.
    return std::make_unique<SensorProcess>(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral("-u"), QStringLiteral(HV_PYMODBUS_SENSOR)});
}

QStringList SensorProcess::lines(qsizetype mark, const char *direction) const
{
    // The log line "tx 01 03" yields " 01 03", leading blank included; joined() can leave the
    // blanks in, as fromHex() skips them.
    const QRegularExpression line(
        QStringLiteral("(?:^| )%1((?: [0-9A-F]{2})+)$").arg(QLatin1String(direction)),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = line.globalMatch(m_log.mid(mark)); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

QByteArray SensorProcess::joined(qsizetype mark, const char *direction) const
{
    return QByteArray::fromHex(lines(mark, direction).join(QString()).toLatin1());
}

int SensorProcess::piecesSince(qsizetype mark) const
{
    return int(lines(mark, "tx").size());
}

bool SensorProcess::notedSince(qsizetype mark, const QString &note) const
{
    return m_log.indexOf(note, mark) >= 0;
}
