// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include "about/about.h"
#include "address.h"
#include "calibrate.h"
#include "commandline.h"
#include "exitstatus.h"
#include "measure.h"
#include "monitor.h"
#include "params.h"
#include "ports.h"
#include "publishcommand.h"
#include "raw.h"
#include "scan.h"
#include "textout.h"
#include "usageerror.h"

namespace cli {

namespace {

int run(const CommandLine &commandLine)
{
    switch (commandLine.command()) {
    case Command::Measure:
        return runMeasure(commandLine);
    case Command::Params:
        return runParams(commandLine);
    case Command::Address:
        return runAddress(commandLine);
    case Command::Calibrate:
        return runCalibrate(commandLine);
    case Command::Scan:
        return runScan(commandLine);
    case Command::Monitor:
        return runMonitor(commandLine);
    case Command::Ports:
        return runPorts(commandLine);
    case Command::Raw:
        return runRaw(commandLine);
    case Command::Publish:
        return runPublish(commandLine);
    }
    return BadUsage;
}

} // namespace

int runCommandLine(const QStringList &arguments)
{
    try {
        const CommandLine commandLine(arguments);
        switch (commandLine.request()) {
        case CommandLine::Request::Help:
            printRaw(commandLine.helpText().toUtf8());
            return Success;
        case CommandLine::Request::Version:
            printLine(about::versionText());
            return Success;
        case CommandLine::Request::Run:
            break;
        }
        const int status = run(commandLine);
        // Rows that never reached their file or pipe are a failure, whatever the sensor did.
        return outputFailed() ? LineFailed : status;
    } catch (const UsageError &error) {
        tell(error.message);
        return BadUsage;
    }
}

} // namespace cli
