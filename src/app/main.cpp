// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance.h"
#include "commandline.h"
#include "language.h"
#include "mainwindow.h"
#include "messageboxpresenter.h"
#include "quitonceshown.h"

#include "quit/quitonsignals.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Its trace read by a pipe that closes, the window goes on.
    quit::failWritesToClosedPipes();
    QCoreApplication::setApplicationName(QStringLiteral("hv7140k-tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HV_VERSION));
    const app::Start start = app::readCommandLine(argc, argv);
    if (start.exitStatus)
        return *start.exitStatus;
    QApplication app(argc, argv);
    // Ended by a logout, systemctl or kill, the window goes as its close button makes it go: the
    // port closed and its lock file gone, the recording synced.
    quit::quitOnSignals();
    // Lets a desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.hv7140k.hv7140k_tool"));
    app::applyToolAppearance();
    if (const QString missing = app::installTranslations(app::chooseLanguage(start.language));
        !missing.isEmpty())
        std::fprintf(stderr, "hv7140k-tool: %s\n", qPrintable(missing));
    app::MessageBoxPresenter messages;
    app::MainWindow window(messages);
    messages.setParent(&window);
    window.setSoilInForce(start.soil);
    // For start-up measurements.
    if (qEnvironmentVariableIsSet("HV7140K_QUIT_WHEN_SHOWN"))
        app::quitOnceShown(window);
    window.show();
    return quit::exec();
}
