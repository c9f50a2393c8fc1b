// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

class PtyPair;

// Plays the sensor on a pseudo-terminal's master end: every 8-byte request that arrives is
// recorded and answered with what the script returns for it (nothing for an empty answer).
class ScriptedSensor : public QObject
{
    Q_OBJECT

public:
    using Script = std::function<QByteArray(const QByteArray &request)>;

    ScriptedSensor(PtyPair &pty, Script script);

    QList<QByteArray> requests;

signals:
    void requestArrived();

private:
    void readRequests();

    PtyPair &m_pty;
    Script m_script;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A normal reply to a read of holding registers, with its CRC.
QByteArray readReply(std::uint8_t station, const QList<std::uint16_t> &registers);
