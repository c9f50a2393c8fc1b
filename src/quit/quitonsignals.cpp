// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitonsignals.h"

#include "stop.h"

#include <QCoreApplication>

namespace quit {

namespace {
bool gSignalled = false;
} // namespace

void stopRequested()
{
    gSignalled = true;
    // Not quit(): that does nothing until the application's loop runs, so a message box open
    // at start-up kept the program, and it lets a window refuse to close. exit() leaves every
    // loop that runs and makes the ones started later return at once.
    QCoreApplication::exit(0);
}

bool signalled()
{
    return gSignalled;
}

int exec()
{
    // The application's loop starts afresh, forgetting an exit() that came before it.
    return gSignalled ? 0 : QCoreApplication::exec();
}

} // namespace quit
