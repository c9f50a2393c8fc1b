// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/messages.h"

class QWidget;

namespace app {

// Shows messages in modal message boxes with one OK button.
class MessageBoxPresenter : public operations::MessageBoxes
{
public:
    explicit MessageBoxPresenter(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }
    void show(const operations::Message &message) override;
    bool isOpen() const override { return m_open > 0; }

private:
    QWidget *m_parent;
    int m_open = 0;
};

} // namespace app
