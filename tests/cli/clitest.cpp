// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"

#include <QTest>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

CliProcess::CliProcess(const QStringList &arguments, const QByteArray &input,
                       const QString &outputPath)
    : m_arguments(arguments)
{
    // Has to come before start(), as QProcess sets up the redirection when it launches the
    // program. With a file given, out() stays empty.
    if (!outputPath.isEmpty())
        m_process.setStandardOutputFile(outputPath);
    start();
    m_process.write(input);
    // Takes effect once the buffered input has been written, so the program reads the whole input
    // and then end-of-file.
    m_process.closeWriteChannel();
}

CliProcess::CliProcess(const QStringList &arguments, Typed) : m_arguments(arguments)
{
    start();
}

void CliProcess::start()
{
    // Both streams are connected before the launch, so that the first output is gathered too.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_out += QString::fromUtf8(m_process.readAllStandardOutput()); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                     [this] { m_err += QString::fromUtf8(m_process.readAllStandardError()); });
    m_process.start(QStringLiteral(HV_CLI_PATH), m_arguments);
}

CliProcess::~CliProcess()
{
    // A test that failed half-way may leave the program running; it is killed and waited for, as a
    // QProcess must not be destroyed over a live child.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool CliProcess::finish(int timeoutMs)
{
    // Spins the event loop instead of blocking in waitForFinished(): a sensor played in this same
    // process could not answer otherwise.
    return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

bool CliProcess::waitFor(const QString &text, int timeoutMs)
{
    // Searches what has come since the start, so a text already there returns at once.
    return QTest::qWaitFor([&] { return m_out.contains(text) || m_err.contains(text); }, timeoutMs);
}

bool CliProcess::waitUntilTyped(int timeoutMs)
{
    // The pipe itself, opened anew through the program's standard input, tells how much waits
    // in it.
    const QByteArray path = QStringLiteral("/proc/%1/fd/0").arg(m_process.processId()).toUtf8();
    // Opening the /proc entry gives a description of its own, so O_NONBLOCK does not change how
    // the program reads.
    const int pipe = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0)
        return false;
    const bool taken = QTest::qWaitFor(
        [&] {
            int waiting = 0;
            // Both places are checked: bytes still buffered in QProcess would leave the pipe empty
            // before they had even entered it.
            return m_process.bytesToWrite() == 0 && ::ioctl(pipe, FIONREAD, &waiting) == 0 &&
                   waiting == 0;
        },
        timeoutMs);
    ::close(pipe);
    return taken;
}

void CliProcess::interrupt(int signalNumber)
{
    ::kill(pid_t(m_process.processId()), signalNumber);
}

QStringList CliProcess::outLines() const
{
    // Blank lines are dropped, so an index into the result counts lines with text.
    return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray CliProcess::diagnosis() const
{
    // An exit status of -1 stands for a program still running.
    return (QStringLiteral("hv7140k %1\nexit %2\n--- out\n%3--- err\n%4")
                .arg(m_arguments.join(QLatin1Char(' ')))
                .arg(m_process.state() == QProcess::NotRunning ? m_process.exitCode() : -1)
                .arg(m_out, m_err))
        .toUtf8();
}

HeadedCliProcess::HeadedCliProcess(const QStringList &arguments, int lines) : m_arguments(arguments)
{
    // The pipe between the two has to be arranged before either is started.
    m_cli.setStandardOutputProcess(&m_head);
    QObject::connect(&m_head, &QProcess::readyReadStandardOutput, &m_head,
                     [this] { m_out += QString::fromUtf8(m_head.readAllStandardOutput()); });
    QObject::connect(&m_cli, &QProcess::readyReadStandardError, &m_cli,
                     [this] { m_err += QString::fromUtf8(m_cli.readAllStandardError()); });
    m_head.start(QStringLiteral("head"), {QStringLiteral("-n"), QString::number(lines)});
    m_cli.start(QStringLiteral(HV_CLI_PATH), arguments);
    m_cli.closeWriteChannel();
}

HeadedCliProcess::~HeadedCliProcess()
{
    for (QProcess *process : {&m_cli, &m_head}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->kill();
        process->waitForFinished(10000);
    }
}

bool HeadedCliProcess::finish(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            // The program may outlive head, or head the program, so both ends are awaited.
            return m_cli.state() == QProcess::NotRunning && m_head.state() == QProcess::NotRunning;
        },
        timeoutMs);
}

QByteArray HeadedCliProcess::diagnosis() const
{
    return (QStringLiteral("hv7140k %1 | head\nexit %2%3\n--- head's out\n%4--- err\n%5")
                .arg(m_arguments.join(QLatin1Char(' ')))
                .arg(m_cli.state() == QProcess::NotRunning ? m_cli.exitCode() : -1)
                .arg(crashed() ? QStringLiteral(" (killed by a signal)") : QString())
                .arg(m_out, m_err))
        .toUtf8();
}
