// SPDX-License-Identifier: GPL-3.0-or-later
#include "controltable.h"
#include "windowfixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using namespace app;

namespace {

// The part of a control that its containers leave in sight, in the client area's coordinates:
// empty for one that lies outside its frame.
QRect unclipped(const QWidget *control, const QWidget *client)
{
    QRect rect(control->mapTo(client, QPoint()), control->size());
    for (const QWidget *w = control->parentWidget(); w != client; w = w->parentWidget())
        rect &= QRect(w->mapTo(client, QPoint()), w->size());
    return rect;
}

} // namespace

// The window on a laptop's screen of 1366 x 768, which does not hold it: the window fits the
// screen and the client area scrolls, every control within reach.
class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<WindowFixture>();
        fixture->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture->window.get()));
    }
    void cleanup() { fixture.reset(); }

    void windowFitsTheScreen();
    void everyControlIsReachedByScrolling();

private:
    std::unique_ptr<WindowFixture> fixture;
};

void TestSmallScreen::windowFitsTheScreen()
{
    const MainWindow &w = *fixture->window;
    const QRect available = w.screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(1366, 768));
    QVERIFY2(available.contains(w.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(w.frameGeometry().x())
                            .arg(w.frameGeometry().y())
                            .arg(w.frameGeometry().width())
                            .arg(w.frameGeometry().height())));
    // The client area keeps its size and places; only the window around it is smaller.
    QCOMPARE(w.client()->size(), QSize(1067, 786));
    QVERIFY(w.height() < w.client()->height());
    QVERIFY(w.minimumSize() != w.maximumSize());
    QVERIFY(w.clientScroll()->verticalScrollBar()->isVisible());
}

void TestSmallScreen::everyControlIsReachedByScrolling()
{
    QScrollArea *scroll = fixture->window->clientScroll();
    const QWidget *client = fixture->window->client();
    const QRect viewport = scroll->viewport()->rect();
    // As far as the client area reaches, and no farther.
    QCOMPARE(scroll->verticalScrollBar()->maximum(), client->height() - viewport.height());
    QCOMPARE(scroll->horizontalScrollBar()->maximum(),
             std::max(0, client->width() - viewport.width()));
    int reached = 0;
    for (const ControlRow &row : controlTable()) {
        auto *control = fixture->window->findChild<QWidget *>(QString::fromLatin1(row.name));
        QVERIFY2(control, row.name);
        const QRect seen = unclipped(control, client);
        if (seen.isEmpty())
            continue; // never in sight, on any screen
        scroll->ensureVisible(seen.center().x(), seen.center().y(), (seen.width() + 1) / 2,
                              (seen.height() + 1) / 2);
        const QRect inViewport = seen.translated(client->mapTo(scroll->viewport(), QPoint()));
        QVERIFY2(viewport.contains(inViewport),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                .arg(QLatin1String(row.name))
                                .arg(inViewport.x())
                                .arg(inViewport.y())
                                .arg(inViewport.width())
                                .arg(inViewport.height())
                                .arg(viewport.width())
                                .arg(viewport.height())));
        ++reached;
    }
    QVERIFY(reached > 80);
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
