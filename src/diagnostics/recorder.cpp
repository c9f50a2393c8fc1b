// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder.h"

#include "rowtext.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace diagnostics {

namespace {

const QString kHeader = csvLine({QStringLiteral("时间"), QStringLiteral("水分(%)"),
                                 QStringLiteral("温度(℃)"), QStringLiteral("判定")});
// In the verdict's column of the row where a recording goes on in an earlier file.
const QString kContinued = QStringLiteral("继续记录");

QString valueText(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 2) : QString();
}

// What an existing file holds at its start and end, as far as continuing it needs.
struct Existing
{
    QString firstLine; // without a byte order mark; empty for a missing or empty file
    bool endsInLine = true;
};

Existing existing(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    QByteArray first = file.readLine(1024);
    if (first.startsWith(Utf8Bom))
        first.remove(0, qsizetype(sizeof Utf8Bom) - 1);
    file.seek(file.size() - 1);
    return {QString::fromUtf8(first), file.read(1) == "\n"};
}

// A new file: the byte order mark and the columns' names. A continued one: the row that says so,
// after the end of a row that was cut short when the earlier recording ended.
QByteArray beginning(const Existing &before)
{
    if (before.firstLine.isEmpty())
        return Utf8Bom + kHeader.toUtf8();
    const QString mark =
        csvLine({isoTime(QDateTime::currentMSecsSinceEpoch()), QString(), QString(), kContinued});
    return (before.endsInLine ? mark : QStringLiteral("\r\n") + mark).toUtf8();
}

} // namespace

std::optional<QString> Recorder::start(const QString &path)
{
    stop();
    const Existing before = existing(path);
    if (!before.firstLine.isEmpty() && before.firstLine != kHeader)
        return QCoreApplication::translate("diagnostics::Recorder",
                                           "%1 已有别的内容，不是测量记录文件；请另选文件名。")
            .arg(QDir::toNativeSeparators(path));
    m_file.setFileName(path);
    m_continued = !before.firstLine.isEmpty();
    m_rows = 0;
    // Unbuffered: each row goes to the system as it is written.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fileFailure(m_file);
    if (!write(beginning(before))) {
        const QString why = fileFailure(m_file);
        m_file.close();
        return why;
    }
    return std::nullopt;
}

void Recorder::stop()
{
    m_file.close();
}

void Recorder::record(qint64 wallMsecs, const MeasuredValues &values, Verdict verdict)
{
    const QString line = csvLine({isoTime(wallMsecs), valueText(values.moisturePercent),
                                  valueText(values.temperatureCelsius), verdictName(verdict)});
    if (write(line.toUtf8())) {
        ++m_rows;
        emit recorded();
        return;
    }
    const QString why = fileFailure(m_file);
    m_file.close();
    emit failed(why);
}

bool Recorder::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        return false;
#ifdef Q_OS_UNIX
    // On the disk, not only handed to the system: a power cut then loses nothing written.
    if (::fdatasync(m_file.handle()) != 0 && errno != EINVAL)
        return false;
#endif
    return true;
}

} // namespace diagnostics
