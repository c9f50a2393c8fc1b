// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace sim {

// The master side of a fresh pseudo-terminal, as a sequential device. A program that opens
// the slave side sees a serial port with this device at the other end of the line.
class PtyDevice : public QIODevice
{
    Q_OBJECT

public:
    explicit PtyDevice(QObject *parent = nullptr);
    ~PtyDevice() override;

    // Creates the pseudo-terminal; false with the reason in errorString() if that fails.
    bool create();

    QString slavePath() const { return m_slavePath; }
    // The rate the program at the other end set, or 0 if it cannot be told.
    int peerBaud() const;

    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const char *step);

    int m_master = -1;
    // Held open for the life of the device: with no slave open at all, the master reads EIO
    // and polls as readable until a peer opens the slave again.
    int m_slave = -1;
    QString m_slavePath;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace sim
