// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <thread>

// A FIFO at the path, watched: whoever opens it to read is let go at once with an empty read
// instead of waiting for ever, and opened() then tells that it was opened at all.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path);
    ~FifoWatch();
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool isMade() const { return m_made; }
    bool opened() const { return m_opened; }

private:
    bool m_made = false;
    std::atomic<bool> m_opened = false;
    std::atomic<bool> m_done = false;
    std::thread m_watch;
};
