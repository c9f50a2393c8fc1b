// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace about {

// Who made this build. The window's caption and footer and the service report name the maker
// given when the build was configured, as the package does; a build nobody branded names the
// project itself.
struct Maker
{
    QString name;
    QString phone; // empty when the build gives no telephone number
    QString web;
};

Maker maker();

// The caption of a message box that has no title of its own, in the window's language unless
// the maker configured a title of their own.
QString appTitle();

// What --version prints: the program's name and version, then its licence as GNU programs word
// it. No newline at the end.
QString versionText();

} // namespace about
