// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>

// The programs run under qemu-user, from another architecture's package: qemu 7.2 emulates
// neither termios2, by which a rate outside the classic table (14400) is set and a
// pseudo-terminal's peer rate is read, nor the pace of the first exchanges.
inline constexpr bool kProgramsEmulated = HV_PROGRAMS_EMULATED;
inline constexpr const char *kNoTermios2 = "qemu-user does not emulate termios2";

// A time-out no stall of a loaded machine reaches, for runs that expect an answer to a request
// they do not try again, a write's.
inline const QStringList kPatient{QStringLiteral("--timeout"), QStringLiteral("5000")};

// hv7140k run as a process, as a script or a person runs it. Its output is gathered while the
// test's event loop runs, so that a sensor played by the test answers meanwhile.
class CliProcess
{
public:
    // Starts it; input goes to its standard input, which is then closed. Standard output goes to
    // the file at outputPath, if one is given.
    explicit CliProcess(const QStringList &arguments, const QByteArray &input = {},
                        const QString &outputPath = {});
    // Started with its standard input open, for a person at the keyboard: type() and endInput().
    struct Typed
    {
    };
    CliProcess(const QStringList &arguments, Typed);
    void type(const QByteArray &input) { m_process.write(input); }
    void endInput() { m_process.closeWriteChannel(); }
    // Waits until what was typed has left standard input's pipe, taken by the program.
    bool waitUntilTyped(int timeoutMs = 30000);
    ~CliProcess();
    CliProcess(const CliProcess &) = delete;
    CliProcess &operator=(const CliProcess &) = delete;

    // Waits for the end; false if it does not come in time.
    bool finish(int timeoutMs = 60000);
    // Waits until standard output or standard error holds the text.
    bool waitFor(const QString &text, int timeoutMs = 30000);
    // Ctrl+C, or another signal.
    void interrupt(int signalNumber = SIGINT);
    // SIGKILL: no goodbye.
    void kill() { m_process.kill(); }
    qint64 processId() const { return m_process.processId(); }

    int exitCode() const { return m_process.exitCode(); }
    QString out() const { return m_out; }
    QString err() const { return m_err; }
    QStringList outLines() const;
    // The arguments, the exit status and the output, for a failing check.
    QByteArray diagnosis() const;

private:
    void start();

    QProcess m_process;
    QStringList m_arguments;
    QString m_out;
    QString m_err;
};

// hv7140k with its standard output read by head, which leaves after the first lines, as in
// `hv7140k measure --interval 100 | head -n 2`.
class HeadedCliProcess
{
public:
    HeadedCliProcess(const QStringList &arguments, int lines);
    ~HeadedCliProcess();
    HeadedCliProcess(const HeadedCliProcess &) = delete;
    HeadedCliProcess &operator=(const HeadedCliProcess &) = delete;

    // Waits for both ends; false if that does not come in time.
    bool finish(int timeoutMs = 60000);
    bool crashed() const { return m_cli.exitStatus() == QProcess::CrashExit; }
    int exitCode() const { return m_cli.exitCode(); }
    // What head passed on, and what hv7140k told on standard error.
    QString out() const { return m_out; }
    QString err() const { return m_err; }
    QByteArray diagnosis() const;

private:
    QProcess m_cli;
    QProcess m_head;
    QStringList m_arguments;
    QString m_out;
    QString m_err;
};
