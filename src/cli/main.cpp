// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"
#include "english/english.h"
#include "quit/quitonsignals.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // A program without a window joins no GLib main loop, and Qt's own event dispatcher wakes
    // for a reading with a fifth fewer instructions than the GLib one Qt takes by default.
    qputenv("QT_NO_GLIB", "1");
    // A reader that leaves early (| head) makes the rows' write fail: the command ends as for a
    // full disk, with its summary and the port closed, instead of dying with its lock left.
    quit::failWritesToClosedPipes();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hv7140k"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HV_VERSION));
    english::install();
    return cli::runCommandLine(QCoreApplication::arguments());
}
