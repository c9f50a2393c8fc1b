// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart from ptypair.cpp: the kernel's termios2 header clashes with the C library's termios.
#include "ptypair.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

PtyPair::Line PtyPair::line() const
{
    termios2 tio{};
    if (ioctl(m_master, TCGETS2, &tio) != 0)
        return {};
    return {int(tio.c_ospeed), (tio.c_cflag & CSIZE) == CS8 ? 8 : 0, (tio.c_cflag & PARENB) != 0,
            (tio.c_cflag & CSTOPB) ? 2 : 1};
}
