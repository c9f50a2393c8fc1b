// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitonceshown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace app {

namespace {

class FirstPaintWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The children paint within the same pass; the quit runs after it.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

void quitOnceShown(QObject &window)
{
    window.installEventFilter(new FirstPaintWatcher(&window));
}

} // namespace app
