#include "fieldstore.h"

#include "app/controltable.h"

FieldStore::FieldStore()
{
    for (int f = 0; f < kFieldCount; ++f) {
        const QByteArray name = controlName(Field(f)).toLatin1();
        for (const ControlRow &row : controlTable())
            if (name == row.name)
                m_texts[std::size_t(f)] = QString::fromUtf8(row.text);
    }
}
