// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program shows it, after one measurement, saved as a PNG: run offscreen with
// settings whose comm.set names a sensor, as scripts/screenshot does. In Chinese, or in the
// language given.
//
//   hv-screenshot FILE.png [en|zh]
#include "appearance.h"
#include "language.h"
#include "mainwindow.h"
#include "messageboxpresenter.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using namespace app;
using namespace operations;

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: hv-screenshot FILE.png [en|zh]\n");
        return 2;
    }
    QApplication app(argc, argv);
    applyToolAppearance();
    const QString language = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("zh");
    if (const QString missing = installTranslations(chooseLanguage(language)); !missing.isEmpty()) {
        std::fprintf(stderr, "hv-screenshot: %s\n", qPrintable(missing));
        return 1;
    }
    MessageBoxPresenter messages;
    MainWindow window(messages);
    messages.setParent(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !window.station().line().isOpen()) {
        std::fprintf(stderr, "hv-screenshot: the window did not open its port\n");
        return 1;
    }
    window.button({Action::MeasureOnce})->click();
    if (!QTest::qWaitFor([&] { return !window.text(Field::Reply).isEmpty(); }, 10000)) {
        std::fprintf(stderr, "hv-screenshot: the sensor did not answer\n");
        return 1;
    }
    // The window shows what was written to it once the event loop comes round.
    QCoreApplication::sendPostedEvents(&window);
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "hv-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
