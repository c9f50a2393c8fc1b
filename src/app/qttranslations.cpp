// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void installQtChinese(QCoreApplication &application)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase", "qtserialport"}) {
        auto *translator = new QTranslator(&application);
        // The name is built from catalogue, separator and locale, as in qtbase_zh_CN, and shorter
        // forms such as qtbase_zh are tried after it. Each catalogue stands alone: one that is
        // missing does not hold back the other.
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China),
                             QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace app
