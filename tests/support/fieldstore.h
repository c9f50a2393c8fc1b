#pragma once

#include "operator/form.h"

#include <array>

// The window's fields without widgets, starting with the window's initial texts.
class FieldStore : public Form
{
public:
    FieldStore();

    QString text(Field field) const override { return m_texts[std::size_t(field)]; }
    void setText(Field field, const QString &text) override { m_texts[std::size_t(field)] = text; }
    void showLight(Light light) override { lastLight = light; }

    Light lastLight = Light::Green;

private:
    std::array<QString, FieldCount> m_texts;
};
