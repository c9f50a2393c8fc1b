// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfile.h"

#include "serial/systemreason.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace diagnostics {

// Sorts the error the file object still holds into a cause the user can act on, so it must be
// called before anything replaces that error.
QString fileFailure(const QFileDevice &file)
{
    QString why;
    switch (file.error()) {
    case QFileDevice::OpenError:
        why = QCoreApplication::translate("diagnostics::Files",
                                          "无法打开（文件夹不存在或没有写权限）");
        break;
    case QFileDevice::PermissionsError:
        why = QCoreApplication::translate("diagnostics::Files", "没有写权限");
        break;
    case QFileDevice::ResourceError:
        why = QCoreApplication::translate("diagnostics::Files", "磁盘已满或不可用");
        break;
    default:
        why = QCoreApplication::translate("diagnostics::Files", "写入失败");
        break;
    }
    // One arg() call fills all three places, so a path that itself holds "%2" is not taken for a
    // placeholder.
    return QCoreApplication::translate("diagnostics::Files", "%1：%2（%3）")
        .arg(QDir::toNativeSeparators(file.fileName()), why,
             serial::systemReason(file.errorString()));
}

std::optional<QString> saveFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // Stops at the first step that fails. QSaveFile writes to a temporary file that takes the
    // target's place only in commit(), so a short write returns with the old file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return fileFailure(file);
    return std::nullopt;
}

QString csvLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields[i];
        if (i > 0)
            line += QLatin1Char(',');
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
            field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
            // Quotes inside are doubled before the outer pair goes on: a"b becomes "a""b".
            QString quoted = field;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            line += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            line += field;
        }
    }
    return line + QStringLiteral("\r\n");
}

} // namespace diagnostics
