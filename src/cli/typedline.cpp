// SPDX-License-Identifier: GPL-3.0-or-later
#include "typedline.h"

#include "session.h"

#include <QByteArray>
#include <QEventLoop>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace cli {

namespace {

// Standard input is read here, never through a blocking stream: a line typed half-way, or a
// script that wrote a few bytes and no newline, must not keep a stop waiting. What came after
// a line waits for the next prompt.
struct TypedInput
{
    QByteArray held;
    bool ended = false;

    // Takes whatever waits now; false when nothing does.
    bool takeWaiting()
    {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0)
            return false;
        std::array<char, 256> buffer{};
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n > 0)
            held.append(buffer.data(), n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            ended = true;
        return true;
    }
};

TypedInput &typedInput()
{
    static TypedInput input;
    return input;
}

} // namespace

bool lineTyped()
{
    TypedInput &input = typedInput();
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    for (;;) {
        if (Session::interrupted())
            return false;
        const qsizetype end = input.held.indexOf('\n');
        if (end >= 0) {
            input.held.remove(0, end + 1);
            return true;
        }
        if (input.ended) {
            // A last line without its newline still counts.
            const bool typed = !input.held.isEmpty();
            input.held.clear();
            return typed;
        }
        if (!input.takeWaiting())
            loop.exec();
    }
}

} // namespace cli
