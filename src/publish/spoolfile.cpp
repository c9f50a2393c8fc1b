// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoolfile.h"

#include "files/system.h"
#include "files/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace publish {

namespace {

// The done mark: a sequence, at the same width each time.
constexpr int kMarkWidth = 20;

QByteArray lineOf(const SpooledMessage &message)
{
    return QByteArray::number(message.sequence) + '\t' + message.topic.toUtf8() + '\t' +
           message.payload + '\n';
}

// A line cut short by a power cut, or anything else that is not a whole line, is no message.
std::optional<SpooledMessage> messageOf(QByteArrayView line)
{
    if (!line.endsWith('\n'))
        return std::nullopt;
    line.chop(1);
    const qsizetype topicAt = line.indexOf('\t') + 1;
    const qsizetype payloadAt = line.indexOf('\t', topicAt) + 1;
    if (topicAt <= 1 || payloadAt <= topicAt + 1)
        return std::nullopt;
    bool ok = false;
    const qint64 sequence = line.first(topicAt - 1).toLongLong(&ok);
    if (!ok || sequence < 0)
        return std::nullopt;
    return SpooledMessage{sequence,
                          QString::fromUtf8(line.sliced(topicAt, payloadAt - topicAt - 1)),
                          line.sliced(payloadAt).toByteArray()};
}

// The sequence the mark holds; none, or one that cannot be read, marks nothing done, so that
// what is in the spool is sent again.
qint64 doneMarkAt(const QString &path)
{
    files::Failure failure;
    const auto text = files::readFile(path, kMarkWidth + 1, &failure);
    return text ? text->trimmed().toLongLong() : 0;
}

} // namespace

SpoolFile::SpoolFile(const QString &folder, News news)
    : m_path(QDir(folder).filePath(QStringLiteral("spool"))),
      m_donePath(QDir(folder).filePath(QStringLiteral("spool.done"))), m_news(std::move(news))
{}

bool SpoolFile::load(QList<SpooledMessage> *messages, qint64 *next, QString *error)
{
    // Opened for appending first: what is not a regular file is refused before a read could
    // wait on it.
    if (const auto failure = m_file.open(m_path)) {
        *error =
            QStringLiteral("%1 does not open for writing: %2").arg(m_path, files::reason(*failure));
        return false;
    }
    // A rewrite a crash cut short left its copy beside the spool, as large as the spool.
    files::removeLeftovers(m_path);
    const qint64 doneBefore = doneMarkAt(m_donePath);
    *next = doneBefore;
    // Read a line at a time: what an earlier run left may be larger than this run's bound
    // allows, and is only ever held as messages.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 does not open: %2").arg(m_path, file.errorString());
        return false;
    }
    while (!file.atEnd()) {
        ++m_lines;
        const auto message = messageOf(file.readLine());
        if (!message)
            continue;
        *next = std::max(*next, message->sequence + 1);
        if (message->sequence >= doneBefore)
            messages->append(*message);
    }
    return true;
}

bool SpoolFile::append(const SpooledMessage &message)
{
    if (!writable())
        return false;
    // What went on of a line that failed comes off again: the next start finds no torn line.
    if (const auto failure = m_file.append(lineOf(message)))
        return refused(*failure);
    ++m_lines;
    return true;
}

bool SpoolFile::rewrite(const QList<SpooledMessage> &messages)
{
    QByteArray content;
    for (const SpooledMessage &message : messages)
        content += lineOf(message);
    // A crash or a full disk at any moment leaves the old spool or the new one whole.
    if (const auto failure = files::writeFile(m_path, content))
        return refused(*failure);
    m_lines = messages.size();
    // The name is the new file's now.
    if (const auto failure = m_file.open(m_path))
        return refused(*failure);
    tookIt();
    return true;
}

bool SpoolFile::markDone(qint64 next)
{
    // Written over in place, the same width each time: the disk needs no room it does not
    // already give the file, and a reader never finds it empty.
    const QByteArray text = QByteArray::number(next).rightJustified(kMarkWidth, '0') + '\n';
    const int done =
        ::open(QFile::encodeName(m_donePath).constData(),
               O_WRONLY | O_CREAT | files::sys::noWaitFlags() | files::sys::keptFileFlags(), 0666);
    if (done < 0)
        return refused({files::Failure::Kind::System, errno});
    const qint64 written = files::sys::writeSome(done, text.constData(), text.size());
    // A write cut short found no more room.
    const int error = written < 0 ? errno : ENOSPC;
    ::close(done);
    return written == text.size() || refused({files::Failure::Kind::System, error});
}

qint64 SpoolFile::bytesOf(const SpooledMessage &message)
{
    // A sequence of 20 digits, two tabs and the line end; a UTF-16 unit is at most 3 in UTF-8.
    return 23 + 3 * message.topic.size() + message.payload.size();
}

bool SpoolFile::hasRoomFor(qint64 bytes) const
{
    const QStorageInfo disk(QFileInfo(m_path).absolutePath());
    return !disk.isValid() || disk.bytesFree() >= bytes;
}

bool SpoolFile::refused(const files::Failure &failure)
{
    if (writable() && m_news)
        m_news(QStringLiteral("the spool %1 cannot be written: %2. Readings are kept in memory "
                              "until it can be, and a stop before then loses them")
                   .arg(m_path, files::reason(failure)));
    m_writable = false;
    return false;
}

void SpoolFile::tookIt()
{
    if (writable())
        return;
    m_writable = true;
    if (m_news)
        m_news(QStringLiteral("the spool %1 is written again").arg(m_path));
}

} // namespace publish
