// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conditions.h"
#include "faults.h"
#include "sensor.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

namespace sim {

struct SimOptions
{
    // The sensors on the line, from the shallowest down.
    QList<std::uint8_t> stations{1};
    int baud = 9600;
    std::chrono::milliseconds processingDelay{5};
    Pt100Error pt100;
    Conditions meanSoil{35, 20};
    std::uint32_t seed = 1;
    // The soil just watered, settling over this time, instead of drifting.
    std::optional<std::chrono::duration<double>> wetting;
    QList<Fault> faults;
    QString device;   // empty: a fresh pseudo-terminal
    QString portName; // COMn to link, or empty
    // Listen on TCP instead, on this address and port (0: any free port).
    std::optional<quint16> tcpPort;
    QString tcpHost = QStringLiteral("127.0.0.1");
    // There, speak Modbus TCP as a gateway to the line does, rather than carry its bytes.
    bool modbusTcp = false;
    // On the pseudo-terminal, take no frame sent at another rate than baud.
    bool strictBaud = false;
};

// Reads the command line. Help, version and mistakes end the program here, with the text on
// standard output or standard error, as QCommandLineParser does.
SimOptions readOptions(const QCoreApplication &app);

} // namespace sim
