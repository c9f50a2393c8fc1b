// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifowatch.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoWatch::FifoWatch(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    m_made = ::mkfifo(name.constData(), 0644) == 0;
    if (!m_made)
        return;
    // A writer's open without waiting succeeds only while a reader has the FIFO open; closing
    // it again gives that reader the end of its input.
    m_watch = std::thread([this, name] {
        while (!m_done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FifoWatch::~FifoWatch()
{
    m_done = true;
    if (m_watch.joinable())
        m_watch.join();
}
