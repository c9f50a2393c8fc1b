// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace app {

enum class Language
{
    Chinese,
    English
};

// The window's language: what --lang asks for ("en" or "zh"), or else the first of the user's
// interface languages that is English or Chinese. Chinese, the language the window is written
// in, unless English is asked for: a C or POSIX locale gets Chinese.
Language chooseLanguage(const QString &asked);

// Installs the translation of the window into the language, and Qt's own for its dialogs;
// Chinese needs no translation of the window. Returns why when the language's files are
// missing, and the window then stays as it is written.
QString installTranslations(Language language);

} // namespace app
