// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program shows it, after one measurement, saved as a PNG: run offscreen with
// settings whose comm.set names a sensor, as scripts/screenshot does.
//
//   hv-screenshot FILE.png
#include "appearance.h"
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: hv-screenshot FILE.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    applyToolAppearance();
    MessageBoxPresenter messages;
    MainWindow window(messages);
    messages.setParent(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !window.line().isOpen()) {
        std::fprintf(stderr, "hv-screenshot: the window did not open its port\n");
        return 1;
    }
    window.button({Action::MeasureOnce})->click();
    if (!QTest::qWaitFor([&] { return !window.text(Field::Reply).isEmpty(); }, 10000)) {
        std::fprintf(stderr, "hv-screenshot: the sensor did not answer\n");
        return 1;
    }
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "hv-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
