// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include "about/about.h"
#include "commandline.h"
#include "commands/commands.h"
#include "exitstatus.h"
#include "textout.h"
#include "usageerror.h"

namespace cli {

int runCommandLine(const QStringList &arguments)
{
    try {
        const CommandLine commandLine(arguments, commands::all());
        switch (commandLine.request()) {
        case CommandLine::Request::Help:
            printRaw(commandLine.helpText(commands::programDescription).toUtf8());
            return Success;
        case CommandLine::Request::Version:
            printLine(about::versionText());
            return Success;
        case CommandLine::Request::Run:
            break;
        }
        const int status = commandLine.commandEntry().run(commandLine);
        // Rows that never reached their file or pipe are a failure, whatever the sensor did.
        return outputFailed() ? LineFailed : status;
    } catch (const UsageError &error) {
        tell(error.message);
        return BadUsage;
    }
}

} // namespace cli
