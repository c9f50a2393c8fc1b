// SPDX-License-Identifier: GPL-3.0-or-later
#include "english.h"

#include <QCoreApplication>
#include <QTranslator>

namespace english {

void install()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The catalogue is a resource of the program: it cannot be missing.
    if (!translator->load(QStringLiteral(":/translations/hv7140k-tool_en.qm")))
        qFatal("the built-in English catalogue does not load");
    QCoreApplication::installTranslator(translator);
}

} // namespace english
