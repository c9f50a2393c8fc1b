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
        window = std::make_unique<MainWindow>(messages);
    }

    QString text(Field field) const { return window->text(field); }
    void setText(Field field, const QString &text) { window->setText(field, text); }
    Exchange &exchange() { return window->exchange(); }

    void click(Action action, int index = 0)
    {
        QPushButton *button = window->button({action, index});
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The lamp in front: the last in stacking order of the three, which are the only children
    // of their picture area.
    Light light() const
    {
        const QObject *front = window->lamp(Light::Green)->parentWidget()->children().constLast();
        for (const Light l : {Light::Yellow, Light::Red})
            if (front == window->lamp(l))
                return l;
        return Light::Green;
    }

    SettingsSandbox sandbox;
    PtyPair pty;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
};
