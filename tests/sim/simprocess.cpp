// SPDX-License-Identifier: GPL-3.0-or-later
#include "simprocess.h"

#include <QRegularExpression>
#include <QTest>

// Runs the simulator as a child process: start launches it, gathers its standard output in m_log
// and takes the device path from the line that announces it, while the destructor ends it, by
// force after ten seconds.
SimProcess::~SimProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
}

bool SimProcess::start(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_log += QString::fromUtf8(m_process.readAllStandardOutput()); });
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(HV_SIM_PATH), arguments);
    static const QRegularExpression listening(QStringLiteral("listening on (\\S+)\n"));
    const auto told = [this] { return listening.match(m_log).hasMatch(); };
    // The wait runs the event loop, which feeds m_log. An early exit also ends it; without the
    // announcing line the path is empty and start returns false.
    if (!QTest::qWaitFor([&] { return told() || m_process.state() == QProcess::NotRunning; },
                         30000))
        return false;
    m_devicePath = listening.match(m_log).captured(1);
    return !m_devicePath.isEmpty();
}
