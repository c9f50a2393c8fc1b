// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace app {
class MainWindow;
}

// Watches cyclic polling in the real window from the outside: the requests its ticks send, the
// replies that came back whole, and everything else the line delivered.
class PollCounter : public QObject
{
    Q_OBJECT

public:
    explicit PollCounter(app::MainWindow &window);

    long long sent = 0;       // ticks that sent a request
    long long decoded = 0;    // receive events holding exactly one good reply, decoded
    long long malformed = 0;  // receive events holding anything else (noise, halves, bad CRC)
    long long lineEvents = 0; // line errors and lost devices

private:
    void afterTick();
    void afterReceived();

    app::MainWindow &m_window;
    QString m_lastCounter;
};
