// SPDX-License-Identifier: GPL-3.0-or-later
#include "filechoice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace diagnostics::window {

namespace {

// What the dialog calls each type of file.
QString typeName(const QString &suffix)
{
    if (suffix == QLatin1String("csv"))
        return QCoreApplication::translate("diagnostics::window::Files", "CSV 表格");
    if (suffix == QLatin1String("html"))
        return QCoreApplication::translate("diagnostics::window::Files", "HTML 网页");
    if (suffix == QLatin1String("pdf"))
        return QCoreApplication::translate("diagnostics::window::Files", "PDF 文档");
    // A type without a name of its own shows its ending: "txt" becomes "TXT".
    return suffix.toUpper();
}

} // namespace

// The suffixes must not be empty: the first one is the type offered at the start. The call returns
// only once the dialog is closed, but events go on being handled meanwhile.
QString chooseSavePath(QWidget *parent, const QString &title, const QString &baseName,
                       const QStringList &suffixes, SaveMode mode)
{
    const QString name =
        QStringLiteral("%1-%2.%3")
            .arg(baseName, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                 suffixes.first());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's question would speak of replacing a file that is in fact kept and added to.
    if (mode == SaveMode::Append)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Built in the order of the suffixes, so that a filter's index also finds its suffix below.
    QStringList filters;
    for (const QString &suffix : suffixes)
        filters << QStringLiteral("%1 (*.%2)").arg(typeName(suffix), suffix);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.first());
    dialog.selectFile(QDir(folder).filePath(name));
    // Another type chosen: the name takes its ending, which decides what is saved.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &filter) {
        // An unknown filter has index -1, for which value() gives an empty string, and the name is
        // left alone.
        const QString suffix = suffixes.value(filters.indexOf(filter));
        if (suffix.isEmpty())
            return;
        dialog.setDefaultSuffix(suffix);
        const QFileInfo typed(dialog.selectedFiles().value(0));
        // Only an ending on offer is exchanged: with PDF chosen, "a.b.html" becomes "a.b.pdf",
        // while "a.v2" stays as typed.
        if (suffixes.contains(typed.suffix(), Qt::CaseInsensitive))
            dialog.selectFile(typed.completeBaseName() + QLatin1Char('.') + suffix);
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace diagnostics::window
