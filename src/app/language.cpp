// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

namespace {

bool install(const QLocale &locale, const QString &catalogue, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace

Language chooseLanguage(const QString &asked)
{
    if (!asked.isEmpty())
        return asked == QLatin1String("en") ? Language::English : Language::Chinese;
    for (const QString &language : QLocale::system().uiLanguages()) {
        if (language.startsWith(QLatin1String("en")))
            return Language::English;
        if (language.startsWith(QLatin1String("zh")))
            return Language::Chinese;
    }
    return Language::Chinese;
}

QString installTranslations(Language language)
{
    if (language == Language::Chinese) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char *catalogue : {"qtbase", "qtserialport"})
            install(QLocale(QLocale::Chinese, QLocale::China), QString::fromLatin1(catalogue),
                    folder);
        return {};
    }
    const QString folder = QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/hv7140k-tool/translations");
    if (!install(QLocale(QLocale::English), QStringLiteral("hv7140k-tool"), folder))
        return QStringLiteral("the English translation hv7140k-tool_en.qm is missing from %1")
            .arg(folder);
    return {};
}

} // namespace app
