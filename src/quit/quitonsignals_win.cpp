// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitonsignals.h"

#include "stop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <qt_windows.h>

namespace quit {

namespace {

// Windows calls this on a thread of its own; the stop is handed to the event loop's.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        QMetaObject::invokeMethod(QCoreApplication::instance(), &stopRequested,
                                  Qt::QueuedConnection);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        QMetaObject::invokeMethod(QCoreApplication::instance(), &stopRequested,
                                  Qt::QueuedConnection);
        // Windows ends the process as soon as this returns: it waits here for the orderly end,
        // which ends the process, or for the few seconds Windows grants before it ends it.
        Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool quitOnSignals()
{
    return SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

// Windows has no signal for it: a write to a pipe without a reader fails by itself.
void failWritesToClosedPipes() {}

} // namespace quit
