#pragma once

#include "mainwindow.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "sandbox.h"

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
    ExchangeState &state() { return window->exchange().state; }

    void click(const QString &name)
    {
        auto *button = window->control<QPushButton>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The lamp in front: the last of the three in stacking order.
    QString light() const
    {
        const auto children = window->control<QWidget>(QStringLiteral("Picture2"))->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if (auto *w = qobject_cast<QWidget *>(*it))
                return w->objectName();
        return {};
    }

    SettingsSandbox sandbox;
    PtyPair pty;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
};
