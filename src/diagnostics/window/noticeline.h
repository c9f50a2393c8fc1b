// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/messages.h"

#include <QStatusBar>

class QLabel;

namespace diagnostics::window {

// The status line of 通信诊断, where the diagnostics tell their news: a recording that stopped,
// a file that was not saved. A modal box would hold up the main window's polling for as long as
// it stood open; the news stands here instead, with the time it came, until the next, and the
// window comes up for it without taking the keyboard from the main window.
class NoticeLine : public QStatusBar
{
    Q_OBJECT

public:
    explicit NoticeLine(QWidget *parent = nullptr);

    void tell(const operations::Message &message);
    QString text() const;

    // For the pages, which tell their news as they would show a message.
    operations::MessageBoxes &messages() { return m_messages; }

private:
    class Messages : public operations::MessageBoxes
    {
    public:
        explicit Messages(NoticeLine &line) : m_line(line) {}
        void show(const operations::Message &message) override { m_line.tell(message); }
        bool isOpen() const override { return false; }

    private:
        NoticeLine &m_line;
    };

    QLabel *m_text;
    Messages m_messages{*this};
};

} // namespace diagnostics::window
