// SPDX-License-Identifier: GPL-3.0-or-later
#include "master.h"

// Sends only the first request itself; replied() sends the rest and ends the loop after n replies.
int EventLoopMaster::run(int n)
{
    m_done = 0;
    m_left = n;
    if (n <= 0)
        return 0;
    send();
    m_loop.exec();
    return m_done;
}

void EventLoopMaster::replied()
{
    ++m_done;
    if (--m_left > 0)
        send();
    else
        m_loop.quit();
}
