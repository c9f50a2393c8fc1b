// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder.h"

#include "files/wholefile.h"
#include "rowtext.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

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
    // Before anything opens it: a FIFO would hold the window until another program wrote to it.
    if (const auto refusal = files::checkTarget(path))
        return fileFailure(path, *refusal);
    const Existing before = existing(path);
    if (!before.firstLine.isEmpty() && before.firstLine != kHeader)
        return QCoreApplication::translate("diagnostics::Recorder",
                                           "%1 已有别的内容，不是测量记录文件；请另选文件名。")
            .arg(QDir::toNativeSeparators(path));
    m_continued = !before.firstLine.isEmpty();
    m_rows = 0;
    auto failure = m_file.open(path);
    if (!failure)
        failure = m_file.append(beginning(before));
    if (!failure)
        return std::nullopt;
    m_file.close();
    return fileFailure(path, *failure);
}

void Recorder::stop()
{
    m_file.close();
}

void Recorder::record(qint64 wallMsecs, const MeasuredValues &values, Verdict verdict)
{
    const QString line = csvLine({isoTime(wallMsecs), valueText(values.moisturePercent),
                                  valueText(values.temperatureCelsius), verdictName(verdict)});
    const auto failure = m_file.append(line.toUtf8());
    if (!failure) {
        ++m_rows;
        emit recorded();
        return;
    }
    m_file.close();
    emit failed(fileFailure(m_file.path(), *failure));
}

} // namespace diagnostics
