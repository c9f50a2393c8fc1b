// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <memory>

// Standard input read without blocking the program, each platform's way in the file of its name.
namespace cli::standardinput {

// Appends whatever has come on standard input to held; false when nothing has. *ended is set
// once it has ended.
bool takeWaiting(QByteArray &held, bool &ended);

// Leaves the loop when more may have come; the watch ends with what it returns.
std::unique_ptr<QObject> wakeOnInput(QEventLoop &loop);

} // namespace cli::standardinput
