// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the tool's start-up: a window of the same size with the same controls at the same
// places and with the same texts, but plain, as Qt makes them: no fonts or colours of their own,
// no images, no tooltips, no serial port, no settings file. It quits as soon as it has been shown,
// as the tool does with HV7140K_QUIT_WHEN_SHOWN.
//
//   hv-bench-plainwindow [FONT_FAMILY POINTS]
//
// A font given sets the window's font before the controls are made, as the tool sets its own: it
// tells how much of the tool's start-up goes to the font alone.
#include "app/controltable.h"
#include "app/quitonceshown.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace app;

namespace {

// The tool's client area in twips.
constexpr int kClientWidth = 16008;
constexpr int kClientHeight = 11784;

QWidget *plainControl(const ControlRow &row, QWidget *parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case ControlKind::Frame:
        return new QGroupBox(text, parent);
    case ControlKind::Label:
    case ControlKind::Image:
        return new QLabel(row.kind == ControlKind::Label ? text : QString(), parent);
    case ControlKind::Field:
        return new QLineEdit(text, parent);
    case ControlKind::MultiLineField:
        return new QPlainTextEdit(text, parent);
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::List: {
        auto *list = new QComboBox(parent);
        list->setEditable(true);
        list->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                        QStringLiteral("COM4")});
        list->setEditText(text);
        return list;
    }
    case ControlKind::Picture:
    case ControlKind::Line:
        break;
    }
    return new QFrame(parent);
}

QRect placeOf(const ControlRow &row)
{
    if (row.kind != ControlKind::Line)
        return QRect(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                     twipsToPixels(row.height));
    // A line's four numbers are its end points; a plain frame over the box they span.
    const QPoint a(twipsToPixels(row.left), twipsToPixels(row.top));
    const QPoint b(twipsToPixels(row.width), twipsToPixels(row.height));
    return QRect(a, b).normalized();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    if (argc > 2)
        window.setFont(QFont(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toInt()));
    QHash<QString, QWidget *> controls;
    for (const ControlRow &row : controlTable()) {
        QWidget *parent =
            row.container ? controls.value(QString::fromLatin1(row.container)) : &window;
        QWidget *control = plainControl(row, parent);
        control->setGeometry(placeOf(row));
        controls.insert(QString::fromLatin1(row.name), control);
    }
    quitOnceShown(window);
    window.show();
    return app.exec();
}
