// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"
#include "cli/framemeaning.h"
#include "modbus/framecutter.h"

#include <QObject>
#include <QTimer>

namespace master {
class Line;
}

namespace cli {

// Listens to a line and prints each frame as it ends: the time its first byte arrived, its
// bytes, its CRC verdict and its meaning.
class Monitor : public QObject
{
    Q_OBJECT

public:
    explicit Monitor(master::Line &line, QObject *parent = nullptr);

    // Prints what is held, as when listening ends.
    void flush();

signals:
    // Standard output takes no more (a reader gone, a full disk): listening is in vain.
    void outputFailed();

private:
    void receive();
    void silenceEnded();
    void print(const QList<modbus::FrameCutter::Frame> &frames);
    void awaitSilence();

    master::Line &m_line;
    modbus::FrameCutter m_cutter;
    FrameMeaning m_meaning;
    QTimer m_silence;
};

} // namespace cli

namespace cli::commands {

// monitor: the frames on a line, sending nothing.
extern const CommandEntry monitor;

} // namespace cli::commands
