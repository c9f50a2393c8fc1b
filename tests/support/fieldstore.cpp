// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldstore.h"

#include "controltable.h"

using namespace app;
using namespace operations;

// Gives each field bound in controlTable() its row's text, read as UTF-8, and passes over other
// bindings.
FieldStore::FieldStore()
{
    for (const ControlRow &row : controlTable())
        if (const auto *field = std::get_if<Field>(&row.binding))
            m_texts[std::size_t(*field)] = QString::fromUtf8(row.text);
}
