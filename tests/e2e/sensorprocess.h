// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// A sensor on a pseudo-terminal of its own, run as a separate process: the simulator, or another
// Modbus slave that announces its line the same way ("listening on PATH") and logs what it sends
// as "tx" lines of hex bytes, one line per piece.
class SensorProcess
{
public:
    SensorProcess(const QString &program, const QStringList &arguments);
    ~SensorProcess();
    SensorProcess(const SensorProcess &) = delete;
    SensorProcess &operator=(const SensorProcess &) = delete;

    // The simulator with these options.
    static std::unique_ptr<SensorProcess> simulator(const QStringList &options, int baud = 9600);
    // pymodbus behind a small script; it ends with exit code 77 when pymodbus is missing.
    static std::unique_ptr<SensorProcess> pymodbus();

    bool isListening() const { return !m_devicePath.isEmpty(); }
    bool hasEnded() const { return m_process.state() == QProcess::NotRunning; }
    bool failedToStart() const { return m_process.error() == QProcess::FailedToStart; }
    int exitCode() const { return m_process.exitCode(); }
    QString devicePath() const { return m_devicePath; }

    // Everything it printed so far; grows while the event loop runs. A position in it marks the
    // start of an exchange.
    QString log() const { return m_log; }
    qsizetype mark() const { return m_log.size(); }

    // What it sent after the mark, all pieces joined, and in how many pieces.
    QByteArray sentSince(qsizetype mark) const { return joined(mark, "tx"); }
    int piecesSince(qsizetype mark) const;
    // What it received after the mark.
    QByteArray receivedSince(qsizetype mark) const { return joined(mark, "rx"); }
    bool notedSince(qsizetype mark, const QString &note) const;

private:
    QByteArray joined(qsizetype mark, const char *direction) const;
    QStringList lines(qsizetype mark, const char *direction) const;

    QProcess m_process;
    QString m_log;
    QString m_devicePath;
};
