// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfile.h"

#include "files/wholefile.h"
#include "serial/systemreason.h"

#include <QCoreApplication>
#include <QDir>

namespace diagnostics {

QString fileFailure(const QString &path, const files::Failure &failure)
{
    // The two-argument arg() fills both places in one pass, so a path that itself contains "%2" is
    // left as it is.
    return QCoreApplication::translate("diagnostics::Files", "%1：%2")
        .arg(QDir::toNativeSeparators(path), serial::systemReason(failure));
}

std::optional<QString> saveFile(const QString &path, const QByteArray &content)
{
    // The result converts to true on failure, so success falls through to the empty optional.
    if (const auto failure = files::writeFile(path, content))
        return fileFailure(path, *failure);
    return std::nullopt;
}

QString csvLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields[i];
        if (i > 0)
            line += QLatin1Char(',');
        // Left bare, any of these four characters would end the field or the row early.
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
            field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
            QString quoted = field;
            // Inner quotes are doubled before the outer pair goes on, so a,"b" becomes "a,""b""".
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            line += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            line += field;
        }
    }
    // An empty list still gives a bare line end.
    return line + QStringLiteral("\r\n");
}

} // namespace diagnostics
