// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the event loop as the program runs it, never pausing it, until done() holds or timeoutMs
// have passed; answers done(). QTRY_COMPARE sleeps between its looks, and the traffic log rightly
// sees such a pause as the program standing still; tests of timing wait with this instead.
template <typename Done> bool runUntil(Done done, int timeoutMs = 5000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return done();
}
