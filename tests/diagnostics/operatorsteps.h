// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

// What an operator does in the dialogs and menus that the diagnostics open. Each waits, in the
// event loop that the dialog or menu runs, until it is up, then answers it.

// Calls answer with what find returns once that is not null, asking every 10 ms.
template <typename Find, typename Answer> void whenUp(Find find, Answer answer)
{
    auto *waiting = new QTimer;
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, [waiting, find, answer] {
        if (auto *up = find()) {
            waiting->stop();
            waiting->deleteLater();
            answer(up);
        }
    });
    waiting->start();
}

// Types the path into the next file dialog and presses Return. Given a type, first chooses the
// type of file whose name begins so with the keyboard, and keeps the name the dialog then shows.
inline void answerNextFileDialog(const QString &path, const QString &type = {},
                                 QString *nameForType = nullptr)
{
    whenUp([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
           [path, type, nameForType](QFileDialog *dialog) {
               auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
               if (!type.isEmpty()) {
                   auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                   types->setFocus();
                   while (!types->currentText().startsWith(type) &&
                          types->currentIndex() + 1 < types->count())
                       QTest::keyClick(types, Qt::Key_Down);
                   if (nameForType)
                       *nameForType = name->text();
               }
               name->setText(path);
               QTest::keyClick(name, Qt::Key_Return);
           });
}

// Chooses the entry of the next context menu whose text begins so.
inline void chooseFromNextMenu(const QString &entry)
{
    whenUp([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
           [entry](QMenu *menu) {
               for (QAction *action : menu->actions())
                   if (action->text().startsWith(entry))
                       menu->setActiveAction(action);
               QTest::keyClick(menu, Qt::Key_Return);
           });
}
