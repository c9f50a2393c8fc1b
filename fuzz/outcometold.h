// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check.h"

#include "cli/outcometext.h"
#include "cli/rows/readingrow.h"
#include "master/master.h"
#include "modbus/rtubytes.h"

#include <QString>
#include <chrono>

// What the command line tells of an outcome, whatever the reply held: its status, its failure
// text for a failure only, and a measurement's row or a failure's as one line.
inline void requireOutcomeTold(const master::Request &request, const master::Outcome &outcome,
                               const QString &port)
{
    require(outcome.answered() == cli::failureText(request, outcome).isEmpty(),
            "a failure, and only a failure, is told");
    require(!cli::statusWord(outcome).isEmpty(), "every row has a status");
    const modbus::RequestFrame &r = request.frame;
    const bool measurement =
        r[1] == modbus::ReadHoldingRegisters && r[2] == 0 && r[3] == 0 && r[4] == 0 && r[5] == 2;
    if (measurement || !outcome.answered()) {
        cli::ReadingRows rows(cli::RowFormat::Json, port, false);
        const QByteArray row = rows.row(std::chrono::system_clock::now(), request, outcome);
        require(row.endsWith('\n') && row.count('\n') == 1, "one row, one line");
    }
}
