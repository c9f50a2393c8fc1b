// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance.h"
#include "commandline.h"
#include "mainwindow.h"
#include "messageboxpresenter.h"
#include "qttranslations.h"
#include "quitonceshown.h"

#include "quit/quitonsignals.h"

#include <QApplication>
#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("hv7140k-tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HV_VERSION));
    if (app::asksForHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        app::readCommandLine(app);
    }
    QApplication app(argc, argv);
    app::readCommandLine(app);
    // Ended by a logout, systemctl or kill, the window goes as its close button makes it go: the
    // port closed and its lock file gone, the recording synced.
    quit::quitOnSignals({SIGINT, SIGTERM, SIGHUP});
    // Lets a desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.hv7140k.hv7140k_tool"));
    app::applyToolAppearance();
    app::installQtChinese(app);
    app::MessageBoxPresenter messages;
    app::MainWindow window(messages);
    messages.setParent(&window);
    // For start-up measurements.
    if (qEnvironmentVariableIsSet("HV7140K_QUIT_WHEN_SHOWN"))
        app::quitOnceShown(window);
    window.show();
    return app.exec();
}
