// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitonceshown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace app {

namespace {

// Watches every widget, because the window itself may get no paint event of its own: on a screen
// that holds it, its client area covers it whole.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(QWidget &window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The other widgets paint within the same pass; the quit runs after it.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &m_window) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

void quitOnceShown(QWidget &window)
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher(window));
}

} // namespace app
