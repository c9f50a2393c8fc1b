// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The simulator running as its own process, as an operator starts it.
class SimProcess
{
public:
    SimProcess() = default;
    ~SimProcess();

    // Starts it and waits until it tells where it listens; false if it does not.
    bool start(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    QString devicePath() const { return m_devicePath; }
    // Everything it printed so far; grows while the event loop runs.
    QString log() const { return m_log; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
    QString m_devicePath;
};
