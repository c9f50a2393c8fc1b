// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/messages.h"

#include <QList>

// Records messages instead of showing them.
class RecordingMessages : public operations::MessageBoxes
{
public:
    void show(const operations::Message &message) override
    {
        shown.append(message);
        open = open || modal;
    }
    bool isOpen() const override { return open; }

    QStringList texts() const
    {
        QStringList list;
        for (const operations::Message &m : shown)
            list << m.text;
        return list;
    }

    QList<operations::Message> shown;
    bool open = false; // a test sets it to act as if a box were open
    // A box shown stays open, as a real one does until the operator presses OK.
    bool modal = false;
};
