#include "appearance.h"
#include "mainwindow.h"
#include "messageboxpresenter.h"
#include "quitonceshown.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hv7140k-tool"));
    applyToolAppearance();
    MessageBoxPresenter messages;
    MainWindow window(messages);
    messages.setParent(&window);
    // For start-up measurements.
    if (qEnvironmentVariableIsSet("HV7140K_QUIT_WHEN_SHOWN"))
        quitOnceShown(window);
    window.show();
    return app.exec();
}
