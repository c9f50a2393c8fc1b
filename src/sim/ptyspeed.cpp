// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart from ptydevice.cpp: the kernel's termios2 header clashes with the C library's termios.
#include "ptydevice.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

namespace sim {

extern "C" int ioctl(int fd, unsigned long request, ...);

int PtyDevice::peerBaud() const
{
    // The master side reports the settings the other end made, any rate in whole baud.
    termios2 tio{};
    if (m_master < 0 || ioctl(m_master, TCGETS2, &tio) != 0)
        return 0;
    return int(tio.c_ospeed);
}

} // namespace sim
