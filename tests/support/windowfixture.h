// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "sandbox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// The real window, started on a pseudo-terminal linked as COM4 with comm.set "4,9600".
struct WindowFixture
{
    // A null commSet leaves the file out; prepare runs on the settings folder before start-up.
    explicit WindowFixture(const QByteArray &commSet = "4,9600\r\n",
                           const std::function<void(const SettingsSandbox &)> &prepare = {})
    {
        sandbox.linkPort(4, pty.slavePath());
        if (!commSet.isNull())
            sandbox.writeCommSet(commSet);
        if (prepare)
            prepare(sandbox);
        window = std::make_unique<app::MainWindow>(messages);
    }

    QString text(operations::Field field) const { return window->text(field); }
    void setText(operations::Field field, const QString &text) { window->setText(field, text); }
    operations::LineTalk &lineTalk() { return window->station().lineTalk(); }

    void click(app::Action action, int index = 0)
    {
        QPushButton *button = window->button({action, index});
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The lamp in front: the last in stacking order of the three, which are the only children
    // of their picture area, once the window shows what was written to it.
    operations::Light light() const
    {
        QCoreApplication::sendPostedEvents(window.get());
        const QObject *front =
            window->lamp(operations::Light::Green)->parentWidget()->children().constLast();
        for (const operations::Light l : {operations::Light::Yellow, operations::Light::Red})
            if (front == window->lamp(l))
                return l;
        return operations::Light::Green;
    }

    SettingsSandbox sandbox;
    PtyPair pty;
    RecordingMessages messages;
    std::unique_ptr<app::MainWindow> window;
};
