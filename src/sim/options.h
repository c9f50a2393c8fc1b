#pragma once

#include "conditions.h"
#include "faults.h"
#include "sensor.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>

struct SimOptions
{
    std::uint8_t station = 1;
    int baud = 9600;
    std::chrono::milliseconds processingDelay{5};
    Pt100Error pt100;
    Conditions meanSoil{35, 20};
    std::uint32_t seed = 1;
    QList<Fault> faults;
    QString device;   // empty: a fresh pseudo-terminal
    QString portName; // COMn to link, or empty
};

// Reads the command line. Help, version and mistakes end the program here, with the text on
// standard output or standard error, as QCommandLineParser does.
SimOptions readOptions(const QCoreApplication &app);
