// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "faults.h"
#include "options.h"
#include "pacedwriter.h"
#include "profile.h"
#include "rtuframer.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QTextStream>
#include <QTimer>

namespace sim {

class PtyDevice;

// The sensors on their line: cuts the incoming bytes into frames, answers them, shapes the
// replies by the chosen faults, sends them at the pace of the line and logs it all. With
// --strict-baud it ignores a frame the other end of its pseudo-terminal sent at another rate.
class SimServer : public QObject
{
    Q_OBJECT

public:
    SimServer(QIODevice *line, const SimOptions &options, QTextStream &log,
              QObject *parent = nullptr);

private:
    void receive();
    void closeFrame();
    void serve(const QByteArray &frame);
    // Bytes in hex, after rx or tx.
    void note(const char *direction, const QByteArray &bytes);
    void note(const QString &text);

    QIODevice *m_line;
    QTextStream &m_log;
    int m_baud;
    PtyDevice *m_strictPty = nullptr;
    int m_misheardBaud = 0; // the other rate of the frame being received, if any
    std::chrono::milliseconds m_processingDelay;
    Profile m_profile;
    FaultInjector m_faults;
    RtuFramer m_framer;
    PacedWriter m_writer;
    QTimer m_silence;
    QElapsedTimer m_running;
};

} // namespace sim
