// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

Language chooseLanguage(const QString &asked)
{
    // A non-empty request wins over the system's languages: "en" gives English, any other text
    // Chinese.
    if (!asked.isEmpty())
        return asked == QLatin1String("en") ? Language::English : Language::Chinese;
    // The list is in the user's order of preference, so the first match decides: de-DE, en-US,
    // zh-CN gives English. Testing the prefix takes in regional forms such as en-GB and zh-TW.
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
    if (language == Language::Chinese)
        return {};
    // Beside the program in the build tree as in the package: bin/ and share/ are siblings.
    const QString folder = QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/hv7140k-tool/translations");
    // installTranslator() takes no ownership, so the application object is the parent; it must
    // exist before this call.
    auto *window = new QTranslator(QCoreApplication::instance());
    if (!window->load(QStringLiteral("hv7140k-tool_en"), folder))
        return QStringLiteral("the English translation hv7140k-tool_en.qm is missing from %1")
            .arg(folder);
    QCoreApplication::installTranslator(window);
    return {};
}

} // namespace app
