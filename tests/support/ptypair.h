// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair. The tool's serial line opens the slave end like any serial device;
// the test plays the sensor on the master end.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Sends bytes as the sensor.
    void write(QByteArrayView bytes);
    // Waits until what was sent has reached the tool's end of the line, where the tool can read
    // it, without running the event loop: the kernel hands bytes across a moment later.
    bool waitUntilDelivered(int timeoutMs = 1000);
    // Everything the tool has sent so far (reads what is pending first).
    QByteArray received();
    void clearReceived();
    // The device vanishes: the tool's end sees a hang-up.
    void closeMaster();

    // The line settings the tool's end has set.
    struct Line
    {
        int baud = 0;
        int dataBits = 0;
        bool parity = false;
        int stopBits = 0;
        bool operator==(const Line &) const = default;
    };
    Line line() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QByteArray m_received;
};
