// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/failure.h"

#include <QIODevice>
#include <QString>
#include <optional>

namespace serial {

// comm.set: one line "PORT,RATE" CR LF in its folder (commSettingsFolder), port 4 at 9600 baud
// "4,9600".
struct CommSettings
{
    qint16 port = 0;
    qint16 rate = 0;
};

// Reads the two numbers in order into settings, each as soon as it is read, so that a failure
// after the first number leaves that number in place. Blanks and line ends before a number are
// skipped; a number ends at a comma, blank or line end; a field that is not a number gives 0.
// The read fails when the input ends before the second number or a number lies outside
// -32768..32767. Whatever the input holds, only a bounded amount of it is kept in memory.
bool readCommSettings(QIODevice &input, CommSettings &settings);

QByteArray commSettingsText(const CommSettings &settings);

QString commSettingsPath();

// Reads comm.set into settings as readCommSettings reads it. False when it does not hold the two
// numbers, or when the file cannot be read: missing, too large to be comm.set, or not a regular
// file (a FIFO or a device is refused without waiting on it); *unreadable then tells why.
bool loadCommSettings(CommSettings &settings, std::optional<files::Failure> *unreadable = nullptr);

// Creates the settings folder if needed and replaces comm.set in one step: on a full disk, a
// crash or any other failure the old file is as it was, and the reason is returned.
std::optional<files::Failure> saveCommSettings(const CommSettings &settings);

} // namespace serial
