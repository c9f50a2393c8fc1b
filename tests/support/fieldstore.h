// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/form.h"

#include <array>

// The window's fields without widgets, starting with the window's initial texts.
class FieldStore : public operations::Form
{
public:
    FieldStore();

    QString text(operations::Field field) const override { return m_texts[std::size_t(field)]; }
    void setText(operations::Field field, const QString &text) override
    {
        m_texts[std::size_t(field)] = text;
    }
    void showLight(operations::Light light) override { lastLight = light; }
    void setValuesCurrent(bool /*current*/) override {}

    operations::Light lastLight = operations::Light::Green;

private:
    std::array<QString, operations::FieldCount> m_texts;
};
