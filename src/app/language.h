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

// Installs the translations of the language. In Chinese, the window needs none, but Qt's own
// words (the file dialogs' "Look in" and "File name", the buttons of its boxes) come from
// Debian's qt6-translations-l10n where Qt looks for translations, and stay English without it.
// In English, the window's translation comes from share/ beside the program's bin/. Returns why
// when the window's translation is missing; the window then stays as it is written. Call once
// the application object exists.
QString installTranslations(Language language);

} // namespace app
