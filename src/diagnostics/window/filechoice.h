// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace diagnostics::window {

// Asks where to save, starting in the documents folder with a name that holds the time now:
// "通信记录-20261216-103107.csv". Empty when the operator cancels. A file that will be appended
// to is chosen without the question whether to replace it.
enum class SaveMode
{
    Replace,
    Append
};
QString chooseSavePath(QWidget *parent, const QString &title, const QString &baseName,
                       const QString &suffix, SaveMode mode = SaveMode::Replace);

} // namespace diagnostics::window
