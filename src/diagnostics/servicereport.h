// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soil/calibration.h"
#include <QByteArray>

#include <QDateTime>
#include <QString>
#include <optional>

namespace diagnostics {

class Diagnostics;

// The soil calibration the tool was started with, applied to readings outside the window.
struct SoilInForce
{
    QString file;
    soil::Calibration calibration;
};

// What the report tells beside the diagnostics' own records, as the window shows it.
struct ServiceFacts
{
    QDateTime created;
    QString version;
    QString port;   // "COM4"
    QString device; // what the port leads to, and the adapter behind it
    QString baud;
    QString station;
    QString pollInterval; // "1000 ms", as the field holds it
    QString replyTimeout; // how long the measurement's reply is awaited
    // Whom the report is for and who made it, as the technician typed them.
    QString customer;
    QString site;
    QString technician;
    // The two-point calibration's inputs: RL, RA, RH and RB.
    QString lowTrue;
    QString lowReading;
    QString highTrue;
    QString highReading;
    std::optional<SoilInForce> soil;
};

// The rows of the log the report ends with.
inline constexpr int ReportRows = 200;

// One HTML file for the customer's records, in UTF-8, with its style inside: nothing in it is
// loaded from elsewhere.
QByteArray serviceReport(const ServiceFacts &facts, const Diagnostics &diagnostics);

} // namespace diagnostics
