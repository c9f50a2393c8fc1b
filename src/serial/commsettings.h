// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

namespace serial {

// comm.set: one line "PORT,RATE" CR LF in the settings folder, port 4 at 9600 baud "4,9600".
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

// Creates the settings folder if needed and replaces comm.set in one step, so that a crash or a
// full disk never leaves a truncated file. On failure returns the reason.
std::optional<QString> saveCommSettings(const CommSettings &settings);

} // namespace serial
