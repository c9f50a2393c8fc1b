// SPDX-License-Identifier: GPL-3.0-or-later
#include "about.h"

#include "makerconfig.h"

#include <QCoreApplication>
#include <string_view>

namespace about {

// Supplies the program's identity as Qt strings: the maker's details and the caption are decoded
// from UTF-8 constants, while the version text reads the name and version held by
// QCoreApplication, so these must be set before versionText() is called.
Maker maker()
{
    return {QString::fromUtf8(kMakerName), QString::fromUtf8(kMakerPhone),
            QString::fromUtf8(kMakerWeb)};
}

QString appTitle()
{
    // The project's own title speaks the window's language; a title the maker configured is
    // theirs, and no catalogue of ours knows it, so it stays as they set it.
    static constexpr char kProjectTitle[] = QT_TRANSLATE_NOOP("about", "HV7140K工具软件");
    if (std::string_view(kAppTitle) == kProjectTitle)
        return QCoreApplication::translate("about", kProjectTitle);
    return QString::fromUtf8(kAppTitle);
}

QString versionText()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion() +
           QStringLiteral("\nLicense GPLv3+: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.");
}

} // namespace about
