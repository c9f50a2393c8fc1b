// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace diagnostics::window {

// Asks where to save, starting in the documents folder with a name that holds the time now:
// "通信记录-20261216-103107.csv". Each suffix is a type the dialog offers; a name typed without
// one gets that of the type chosen. Empty when the operator cancels. A file that will be appended
// to is chosen without the question whether to replace it.
enum class SaveMode
{
    Replace,
    Append
};
QString chooseSavePath(QWidget *parent, const QString &title, const QString &baseName,
                       const QStringList &suffixes, SaveMode mode = SaveMode::Replace);
inline QString chooseSavePath(QWidget *parent, const QString &title, const QString &baseName,
                              const QString &suffix, SaveMode mode = SaveMode::Replace)
{
    return chooseSavePath(parent, title, baseName, QStringList{suffix}, mode);
}

} // namespace diagnostics::window
