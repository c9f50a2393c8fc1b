// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "serial/portnames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace app {

namespace {

const char kDescription[] = R"(
The service window for the HV7140K soil moisture and temperature sensor, a Modbus RTU slave on a
serial line.

At start the window opens the port saved in comm.set in the settings folder,
$XDG_CONFIG_HOME/hv7140k-tool (here %1).
Port COMn is the device that ports/COMn in that folder links to, even one unplugged;
only a port with no link there is /dev/ttyS<n-1>.
F12 opens the diagnostics window.)";

} // namespace

bool asksForHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

void readCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription).arg(serial::settingsFolder()));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
}

} // namespace app
