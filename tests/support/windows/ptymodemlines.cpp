// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into Wine (LD_PRELOAD) by the tests that run a Windows line on a pseudo-terminal.
// A pseudo-terminal has no modem lines, and Wine ends every WaitCommEvent at once when it cannot
// ask for them; answered here as a cable with its lines up, the wait works as on a serial port.
// Once the other end has closed, the question fails again, as an adapter pulled out makes it
// fail: Wine then ends the wait, and the line tells of its device gone.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The slaves of /dev/ptmx: UNIX98_PTY_SLAVE_MAJOR and the majors after it.
namespace {

bool isPtySlave(int fd)
{
    struct stat node = {};
    return fstat(fd, &node) == 0 && S_ISCHR(node.st_mode) && major(node.st_rdev) >= 136 &&
           major(node.st_rdev) <= 143;
}

bool otherEndClosed(int fd)
{
    pollfd line{fd, POLLIN, 0};
    return poll(&line, 1, 0) > 0 && (line.revents & POLLHUP) != 0;
}

using Ioctl = int (*)(int, unsigned long, ...);

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    static const auto next = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    if ((request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS ||
         request == TIOCMBIC) &&
        isPtySlave(fd)) {
        if (otherEndClosed(fd)) {
            errno = EIO;
            return -1;
        }
        if (request == TIOCMGET)
            *static_cast<int *>(argument) =
                TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CAR;
        return 0;
    }
    return next(fd, request, argument);
}
