// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/trafficlog.h"
#include "operations/form.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

// The real window against sensors that run as processes of their own on pseudo-terminals: the
// simulator, and a Modbus slave built from pymodbus.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void singleMeasurement_data();
    void singleMeasurement();
    void cyclicPollingKeepsUp();
    void parameterWrittenAndReadBack_data();
    void parameterWrittenAndReadBack();
    void addressQueryAndChange();
    void twoPointCalibration();
    void faults_data();
    void faults();
    void adapterPulledOutAndPluggedBack();
    void deviceServerStoppedAndBack();
    void pymodbusSlave();
    void portHeldByAnotherProgram();
};

namespace e2e {

inline constexpr operations::Light kGreen = operations::Light::Green;
inline constexpr operations::Light kYellow = operations::Light::Yellow;

// Register k of a read reply, high byte first after station, function and byte count; 0 when
// the reply is too short to hold it.
inline std::uint16_t registerOf(const QByteArray &reply, int k)
{
    const int high = 3 + 2 * k;
    if (reply.size() <= high + 1)
        return 0;
    return std::uint16_t(std::uint8_t(reply[high]) * 256 + std::uint8_t(reply[high + 1]));
}

// A measurement field's text as the whole hundredths it stands for.
inline int hundredths(const QString &shown)
{
    return qRound(shown.toDouble() * 100);
}

// What the log told of the line since row `from`: the verdict of each line and port event in
// order, and the reason of each refused opening.
struct LineAccount
{
    QList<diagnostics::Verdict> told;
    QStringList refusals;
};

inline LineAccount lineAccount(const diagnostics::TrafficLog &log, qint64 from)
{
    LineAccount account;
    for (qint64 seq = from; seq < log.rows().end(); ++seq) {
        const diagnostics::TrafficRow &row = log.rows().at(seq);
        if (row.direction != diagnostics::Direction::Line &&
            row.direction != diagnostics::Direction::Port)
            continue;
        account.told << row.verdict;
        if (row.verdict == diagnostics::Verdict::OpenRefused)
            account.refusals << QString::fromUtf8(row.bytes);
    }
    return account;
}

} // namespace e2e
