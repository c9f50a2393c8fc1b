// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptydevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace sim {

namespace {

// Neither side may translate or swallow a byte: Modbus frames are binary.
bool makeRaw(int fd)
{
    // The current settings are read first because cfmakeraw changes only some of the fields; the
    // rest go back as they were.
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

PtyDevice::PtyDevice(QObject *parent) : QIODevice(parent) {}

PtyDevice::~PtyDevice()
{
    close();
}

bool PtyDevice::create()
{
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal, and O_NONBLOCK
    // lets readData return when nothing waits instead of stalling the event loop.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return fail("posix_openpt");
    // The slave can be opened only after both grantpt and unlockpt have succeeded.
    if (grantpt(m_master) != 0)
        return fail("grantpt");
    if (unlockpt(m_master) != 0)
        return fail("unlockpt");
    const char *name = ptsname(m_master);
    if (!name)
        return fail("ptsname");
    // Copied at once, since ptsname may reuse its buffer on a later call.
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return fail("open slave");
    if (!makeRaw(m_slave) || !makeRaw(m_master))
        return fail("tcsetattr");

    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QIODevice::readyRead);
    return QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void PtyDevice::close()
{
    // The notifier goes before the descriptor it watches. Each descriptor is set to -1 as it is
    // closed, so a second call, such as the destructor's after fail(), closes nothing twice.
    m_notifier.reset();
    if (m_slave >= 0)
        ::close(std::exchange(m_slave, -1));
    if (m_master >= 0)
        ::close(std::exchange(m_master, -1));
    QIODevice::close();
}

qint64 PtyDevice::readData(char *data, qint64 maxSize)
{
    const ssize_t n = ::read(m_master, data, std::size_t(maxSize));
    if (n >= 0)
        return n;
    // Nothing waiting is no error on a non-blocking line.
    return errno == EAGAIN ? 0 : -1;
}

qint64 PtyDevice::writeData(const char *data, qint64 size)
{
    const ssize_t n = ::write(m_master, data, std::size_t(size));
    // On EAGAIN n is -1, which the maximum turns into 0 bytes taken rather than an error.
    if (n >= 0 || errno == EAGAIN)
        return std::max<qint64>(n, 0);
    setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
    return -1;
}

bool PtyDevice::fail(const char *step)
{
    // The message is built before close(), whose own system calls could overwrite errno.
    setErrorString(
        QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(errno))));
    close();
    return false;
}

} // namespace sim
