// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace operations {

// A modal message with one OK button. An empty title means the application title.
struct Message
{
    Message(QString text_, QString title_ = {}, bool warning_ = false)
        : text(std::move(text_)), title(std::move(title_)), warning(warning_)
    {}

    QString text;
    QString title;
    bool warning = false;

    bool operator==(const Message &) const = default;
};

// Every message box goes through here, so that tests can record messages instead of blocking.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual void show(const Message &message) = 0;
    // True while a box is open; work that falls due then (a polling tick) is dropped.
    virtual bool isOpen() const = 0;
};

} // namespace operations
