// SPDX-License-Identifier: GPL-3.0-or-later
#include "typedline.h"

#include "session.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace cli {

// Waits in an event loop for input or a stop, then reads one line. Each pass asks about the stop
// first, so that a signal wins over text already typed.
bool lineTyped()
{
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    for (;;) {
        if (Session::interrupted())
            return false;
        // What the stream holds already raises no notifier.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (std::cin.rdbuf()->in_avail() > 0 || ::poll(&input, 1, 0) > 0)
            break;
        loop.exec();
    }
    std::string confirmation;
    // An empty line counts as typed; input that ends with nothing left gives false.
    return bool(std::getline(std::cin, confirmation));
}

} // namespace cli
