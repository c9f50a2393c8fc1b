// SPDX-License-Identifier: GPL-3.0-or-later
#include "samples.h"

#include "files/appendfile.h"
#include "files/wholefile.h"

#include <QStringList>
#include <cmath>

namespace soil {

namespace {

// Far more samples than anyone takes by hand, and still read at once.
constexpr qint64 kLargestFile = qint64(16) * 1024 * 1024;
// Must match the names in samplesHeader(); parseSamples relies on it before it takes fields 0 to 8
// by index.
constexpr int kColumns = 9;

// Twelve significant digits, without trailing zeros: 23.4 is written as 23.4, not with the tail of
// its binary value. The decimal point does not depend on the locale.
QByteArray numberText(double value)
{
    return QByteArray::number(value, 'g', 12);
}

// A missing value becomes an empty field, which number() reads back as missing in an optional
// column.
QByteArray optionalText(const std::optional<double> &value)
{
    return value ? numberText(*value) : QByteArray();
}

// A CSV field as RFC 4180 has it: quoted, with its quotes doubled, where it holds a separator.
QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
        !field.contains('\r'))
        return field;
    return '"' + field.replace('"', "\"\"") + '"';
}

// The records of CSV contents, each a list of its fields, with the line each begins on.
struct Record
{
    int line = 0;
    QStringList fields;
};

// Goes through the bytes once, with m_quoted choosing which rules apply to the next one. The state
// is not reset, so a reader serves for one call of records().
class CsvReader
{
public:
    explicit CsvReader(const QByteArray &contents) : m_contents(contents) {}

    std::optional<QList<Record>> records(QString *why)
    {
        // quoted() and unquoted() move m_at on themselves when they take two bytes, a doubled
        // quote or a CR LF.
        for (m_at = 0; m_at < m_contents.size(); ++m_at) {
            const bool taken = m_quoted ? quoted() : unquoted();
            if (!taken) {
                *why = QStringLiteral("line %1: text after a quoted field").arg(m_line);
                return std::nullopt;
            }
        }
        // Names the line the record began on, as m_line has by then run on to the end of the
        // contents.
        if (m_quoted) {
            *why = QStringLiteral("line %1: a quoted field is not closed").arg(m_record.line);
            return std::nullopt;
        }
        // Takes in a last record that has no line feed. After a final line feed both are empty,
        // and no blank record is added.
        if (!m_field.isEmpty() || !m_record.fields.isEmpty())
            endRecord();
        return m_records;
    }

private:
    // At the end it gives a NUL, which matches neither the quote nor the line feed looked for.
    char next() const { return m_at + 1 < m_contents.size() ? m_contents[m_at + 1] : '\0'; }

    bool quoted()
    {
        const char c = m_contents[m_at];
        if (c == '"' && next() == '"') {
            m_field += '"';
            ++m_at;
        } else if (c == '"') {
            // m_wasQuoted stays set, so that unquoted() lets only a separator follow the closing
            // quote.
            m_quoted = false;
        } else {
            // Line feeds inside quotes belong to the field but still count, or later messages
            // would name the wrong line.
            m_line += c == '\n' ? 1 : 0;
            m_field += c;
        }
        return true;
    }

    bool unquoted()
    {
        const char c = m_contents[m_at];
        // A quote opens a field only as its first character; in 5" core it is plain text.
        if (c == '"' && m_field.isEmpty() && !m_wasQuoted) {
            m_quoted = m_wasQuoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || (c == '\r' && next() == '\n')) {
            // Steps over the CR of a pair. A CR alone is kept as text.
            m_at += c == '\r' ? 1 : 0;
            endRecord();
            m_record = {++m_line, {}};
        } else if (m_wasQuoted) {
            return false;
        } else {
            m_field += c;
        }
        return true;
    }

    void endField()
    {
        m_record.fields << QString::fromUtf8(m_field);
        m_field.clear();
        m_wasQuoted = false;
    }

    void endRecord()
    {
        endField();
        m_records << m_record;
    }

    const QByteArray &m_contents;
    qsizetype m_at = 0;
    int m_line = 1;
    bool m_quoted = false;
    bool m_wasQuoted = false;
    // Kept as bytes and decoded when the field ends, so that a character of several bytes is not
    // split.
    QByteArray m_field;
    Record m_record{1, {}};
    QList<Record> m_records;
};

// The field as a number, or nothing when it is empty and may be.
std::optional<double> number(const Record &record, int column, bool optional, QString *why)
{
    const QString &text = record.fields[column];
    if (text.isEmpty() && optional)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        const QList<QByteArray> names = samplesHeader().trimmed().split(',');
        *why = QStringLiteral("line %1: %2 is \"%3\", not a number")
                   .arg(record.line)
                   .arg(QString::fromLatin1(names[column]), text);
        return std::nullopt;
    }
    return value;
}

} // namespace

QString timeText(const QDateTime &at)
{
    // In minutes, with the sign written apart: -210 gives -03:30. At -30 the hours divide to 0,
    // and the sign would be lost with them.
    const int offset = at.offsetFromUtc() / 60;
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

// A core of 180 g wet and 150 g dry in 100 cm3 gives 30 percent. The volume divides, so it must
// not be 0.
double referenceFromMasses(double wetG, double dryG, double volumeCm3)
{
    constexpr double kWaterDensity = 1.0; // g/cm3
    return (wetG - dryG) / kWaterDensity / volumeCm3 * 100;
}

// The column order is shared with sampleRow() and the indexes in parseSamples(), and number()
// takes its names from here. A changed header makes parseSamples() refuse files that begin with
// the old one.
QByteArray samplesHeader()
{
    return QByteArrayLiteral(
        "time,station,reading_percent,temperature_c,reference_percent,wet_g,dry_g,volume_cm3,"
        "note\n");
}

QByteArray sampleRow(const Sample &sample)
{
    return csvField(sample.time) + ',' + QByteArray::number(sample.station) + ',' +
           numberText(sample.reading) + ',' + optionalText(sample.temperature) + ',' +
           numberText(sample.reference) + ',' + optionalText(sample.wetG) + ',' +
           optionalText(sample.dryG) + ',' + optionalText(sample.volumeCm3) + ',' +
           csvField(sample.note) + '\n';
}

// All or nothing: the first bad row ends the parse, and the samples before it are not returned.
std::optional<QList<Sample>> parseSamples(const QByteArray &contents, QString *why)
{
    const std::optional<QList<Record>> all = CsvReader(contents).records(why);
    if (!all)
        return std::nullopt;
    // Comparing the parsed fields, not the raw line, also lets through a header that ends in CR LF
    // or has quoted names.
    if (all->isEmpty() ||
        all->first().fields.join(QLatin1Char(',')).toUtf8() + '\n' != samplesHeader()) {
        *why = QStringLiteral("line 1 is not the header %1")
                   .arg(QString::fromLatin1(samplesHeader().trimmed()));
        return std::nullopt;
    }
    QList<Sample> samples;
    for (const Record &record : all->sliced(1)) {
        // Comes before any field is indexed. A blank line is a record of one empty field, so it is
        // refused here.
        if (record.fields.size() != kColumns) {
            *why = QStringLiteral("line %1 has %2 fields, not %3")
                       .arg(record.line)
                       .arg(record.fields.size())
                       .arg(kColumns);
            return std::nullopt;
        }
        Sample sample;
        sample.time = record.fields[0];
        bool ok = false;
        sample.station = record.fields[1].toInt(&ok);
        if (!ok || sample.station < 1 || sample.station > 247) {
            *why = QStringLiteral("line %1: station is \"%2\", not 1 to 247")
                       .arg(record.line)
                       .arg(record.fields[1]);
            return std::nullopt;
        }
        // number() writes to this only on failure, so one check after the columns is enough. If
        // several fields are wrong, the last of them is named.
        QString failed;
        const auto required = [&](int column) {
            // The 0 only stands in until that check, which rejects the row.
            return number(record, column, false, &failed).value_or(0);
        };
        sample.reading = required(2);
        // Nothing here means either an empty field or a wrong one; only failed tells them apart.
        sample.temperature = number(record, 3, true, &failed);
        sample.reference = required(4);
        sample.wetG = number(record, 5, true, &failed);
        sample.dryG = number(record, 6, true, &failed);
        sample.volumeCm3 = number(record, 7, true, &failed);
        sample.note = record.fields[8];
        if (!failed.isEmpty()) {
            *why = failed;
            return std::nullopt;
        }
        samples << sample;
    }
    return samples;
}

std::optional<QList<Sample>> readSamples(const QString &path, QString *why)
{
    files::Failure failure;
    const std::optional<QByteArray> contents = files::readFile(path, kLargestFile, &failure);
    if (!contents) {
        *why = QStringLiteral("%1 is not read: %2").arg(path, files::reason(failure));
        return std::nullopt;
    }
    // Collected apart from why, so that the path can be put before the line's message.
    QString wrong;
    std::optional<QList<Sample>> samples = parseSamples(*contents, &wrong);
    if (!samples)
        *why = QStringLiteral("%1 is not a samples file: %2").arg(path, wrong);
    return samples;
}

std::optional<QString> appendSample(const QString &path, const Sample &sample)
{
    files::AppendFile file;
    std::optional<files::Failure> failure = file.open(path);
    // The header and the first row go into one append() call, not two.
    if (!failure)
        failure =
            file.append(file.size() == 0 ? samplesHeader() + sampleRow(sample) : sampleRow(sample));
    if (!failure)
        return std::nullopt;
    return QStringLiteral("the sample is not written to %1: %2").arg(path, files::reason(*failure));
}

} // namespace soil
