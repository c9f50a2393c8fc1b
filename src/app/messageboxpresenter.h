#pragma once

#include "operator/messages.h"

class QWidget;

// Shows messages in modal message boxes with one OK button.
class MessageBoxPresenter : public MessageBoxes
{
public:
    explicit MessageBoxPresenter(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }
    void show(const Message &message) override;
    bool isOpen() const override { return m_open > 0; }

private:
    QWidget *m_parent;
    int m_open = 0;
};
