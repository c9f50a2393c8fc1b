// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder.h"

#include "rowtext.h"
#include "textfile.h"

#include <QDir>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace diagnostics {

namespace {

const QString kHeader = csvLine({QStringLiteral("时间"), QStringLiteral("水分(%)"),
                                 QStringLiteral("温度(℃)"), QStringLiteral("判定")});

QString valueText(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 2) : QString();
}

// The first line of an existing file, or nothing for a missing or empty one.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(1024));
}

} // namespace

std::optional<QString> Recorder::start(const QString &path)
{
    stop();
    const QString existing = firstLine(path);
    if (!existing.isEmpty() && existing != kHeader)
        return QStringLiteral("%1 已有别的内容，不是测量记录文件；请另选文件名。")
            .arg(QDir::toNativeSeparators(path));
    m_file.setFileName(path);
    // Unbuffered: each row goes to the system as it is written.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fileFailure(m_file);
    if (existing.isEmpty() && !write(kHeader)) {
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
    if (write(line))
        return;
    const QString why = fileFailure(m_file);
    m_file.close();
    emit failed(why);
}

bool Recorder::write(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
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
