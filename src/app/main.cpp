#include "mainwindow.h"
#include "messageboxpresenter.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hv7140k-tool"));
    MessageBoxPresenter messages;
    MainWindow window(messages);
    messages.setParent(&window);
    window.show();
    // For start-up measurements: quit as soon as the window has been shown.
    if (qEnvironmentVariableIsSet("HV7140K_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
