#pragma once

#include "operator/messages.h"

#include <QList>

// Records messages instead of showing them.
class RecordingMessages : public MessageBoxes
{
public:
    void show(const Message &message) override { shown.append(message); }
    bool isOpen() const override { return open; }

    QStringList texts() const
    {
        QStringList list;
        for (const Message &m : shown)
            list << m.text;
        return list;
    }

    QList<Message> shown;
    bool open = false; // a test sets it to act as if a box were open
};
