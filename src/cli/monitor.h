#pragma once

#include "framemeaning.h"
#include "modbus/framecutter.h"

#include <QObject>
#include <QTimer>

class CommandLine;
class Line;

// Listens to a line and prints each frame as it ends: the time its first byte arrived, its
// bytes, its CRC verdict and its meaning.
class Monitor : public QObject
{
    Q_OBJECT

public:
    explicit Monitor(Line &line, QObject *parent = nullptr);

    // Prints what is held, as when listening ends.
    void flush();

private:
    void receive();
    void silenceEnded();
    void print(const QList<FrameCutter::Frame> &frames);
    void awaitSilence();

    Line &m_line;
    FrameCutter m_cutter;
    FrameMeaning m_meaning;
    QTimer m_silence;
};

int runMonitor(const CommandLine &commandLine);
