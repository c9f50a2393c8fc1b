// SPDX-License-Identifier: GPL-3.0-or-later
#include "standardinput.h"

#include <QWinEventNotifier>
#include <array>
#include <mutex>
#include <qt_windows.h>
#include <thread>
#include <utility>

namespace cli::standardinput {

namespace {

// Windows has no way to wait for a console, a pipe and a file alike without reading them: a
// thread of its own reads standard input as it comes and hands it over here, setting the event.
// It ends with the program, in a read the program need not wait for.
struct Reader
{
    std::mutex lock;
    QByteArray arrived;
    bool ended = false;
    HANDLE more = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    Reader()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        for (;;) {
            std::array<char, 256> buffer{};
            DWORD n = 0;
            const bool read = ReadFile(input, buffer.data(), DWORD(buffer.size()), &n, nullptr);
            // Ctrl+C ends a console's read without ending its input.
            if (!read && GetLastError() == ERROR_OPERATION_ABORTED)
                continue;
            const std::lock_guard<std::mutex> guard(lock);
            if (read && n > 0)
                arrived.append(buffer.data(), qsizetype(n));
            else
                ended = true;
            SetEvent(more);
            if (ended)
                return;
        }
    }
};

Reader &reader()
{
    static auto *started = new Reader;
    return *started;
}

} // namespace

bool takeWaiting(QByteArray &held, bool &ended)
{
    Reader &input = reader();
    const std::lock_guard<std::mutex> guard(input.lock);
    ResetEvent(input.more);
    const bool any = !input.arrived.isEmpty() || input.ended;
    held += std::exchange(input.arrived, {});
    ended = input.ended;
    return any;
}

std::unique_ptr<QObject> wakeOnInput(QEventLoop &loop)
{
    auto notifier = std::make_unique<QWinEventNotifier>(reader().more);
    QObject::connect(notifier.get(), &QWinEventNotifier::activated, &loop, &QEventLoop::quit);
    return notifier;
}

} // namespace cli::standardinput
