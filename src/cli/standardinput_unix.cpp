// SPDX-License-Identifier: GPL-3.0-or-later
#include "standardinput.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace cli::standardinput {

// Takes up to 256 bytes a call from standard input if any are ready, and lets a socket notifier
// end the caller's loop when more may have come.
bool takeWaiting(QByteArray &held, bool &ended)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // The timeout of 0 makes poll() return at once, so the read below does not wait for input.
    if (::poll(&input, 1, 0) <= 0)
        return false;
    std::array<char, 256> buffer{};
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n > 0)
        held.append(buffer.data(), n);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        ended = true;
    // True even after an interrupted read that took nothing: the caller simply tries again.
    return true;
}

std::unique_ptr<QObject> wakeOnInput(QEventLoop &loop)
{
    auto notifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    return notifier;
}

} // namespace cli::standardinput
