// SPDX-License-Identifier: GPL-3.0-or-later
#include "filechoice.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace diagnostics::window {

QString chooseSavePath(QWidget *parent, const QString &title, const QString &baseName,
                       const QString &suffix, SaveMode mode)
{
    const QString name =
        QStringLiteral("%1-%2.%3")
            .arg(baseName, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                 suffix);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(
        parent, title, QDir(folder).filePath(name), QStringLiteral("*.%1").arg(suffix), nullptr,
        mode == SaveMode::Append ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options());
}

} // namespace diagnostics::window
