// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoolfile.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace publish {

namespace {

// A rewrite goes out in pieces of this size.
constexpr qsizetype kPiece = qsizetype{64} * 1024;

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

// Writes all of it, or says why not. On POSIX calls rather than Qt's files: a write that a full
// disk cuts short must come back as an error with its reason, and QSaveFile (Qt 6.4) commits
// such a file as if it were whole.
QString writeAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), std::size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return qt_error_string(errno);
        bytes = bytes.sliced(written);
    }
    return {};
}

int openFile(const QString &path, int flags)
{
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
}

} // namespace

SpoolFile::SpoolFile(const QString &folder, News news)
    : m_folder(folder), m_path(QDir(folder).filePath(QStringLiteral("spool"))),
      m_donePath(QDir(folder).filePath(QStringLiteral("spool.done"))), m_news(std::move(news))
{}

SpoolFile::~SpoolFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SpoolFile::load(QList<SpooledMessage> *messages, qint64 *next, QString *error)
{
    QFile done(m_donePath);
    const qint64 doneBefore =
        done.open(QIODevice::ReadOnly) ? done.readAll().trimmed().toLongLong() : 0;
    *next = doneBefore;
    QFile file(m_path);
    if (file.exists()) {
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
    }
    if (!openForAppending()) {
        *error =
            QStringLiteral("%1 does not open for writing: %2").arg(m_path, qt_error_string(errno));
        return false;
    }
    return true;
}

bool SpoolFile::openForAppending()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = openFile(m_path, O_WRONLY | O_APPEND | O_CREAT);
    return m_fd >= 0;
}

bool SpoolFile::append(const SpooledMessage &message)
{
    if (!writable())
        return false;
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    QString why = writeAll(m_fd, lineOf(message));
    if (why.isEmpty() && ::fdatasync(m_fd) != 0)
        why = qt_error_string(errno);
    if (why.isEmpty()) {
        ++m_lines;
        return true;
    }
    // What went on of the line comes off again: the next start finds no torn line.
    if (end >= 0 && ::ftruncate(m_fd, end) != 0)
        why += QStringLiteral("; a torn line is left, which the next start leaves out");
    return refused(why);
}

bool SpoolFile::rewrite(const QList<SpooledMessage> &messages)
{
    // Written beside the spool, on disk, and only then put in its place: a crash or a full disk
    // at any moment leaves the one or the other whole.
    const QString copyPath = m_path + QStringLiteral(".new");
    const int copy = openFile(copyPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (copy < 0)
        return refused(qt_error_string(errno));
    QString why;
    QByteArray piece;
    for (qsizetype i = 0; i <= messages.size() && why.isEmpty(); ++i) {
        if (i < messages.size())
            piece += lineOf(messages[i]);
        if (piece.size() >= kPiece || (i == messages.size() && !piece.isEmpty())) {
            why = writeAll(copy, piece);
            piece.clear();
        }
    }
    if (why.isEmpty() && ::fsync(copy) != 0)
        why = qt_error_string(errno);
    if (::close(copy) != 0 && why.isEmpty())
        why = qt_error_string(errno);
    if (why.isEmpty() && ::rename(QFile::encodeName(copyPath).constData(),
                                  QFile::encodeName(m_path).constData()) != 0)
        why = qt_error_string(errno);
    if (!why.isEmpty()) {
        ::unlink(QFile::encodeName(copyPath).constData());
        return refused(why);
    }
    // The rename on disk too; were it lost, the old spool would be back, whole.
    const int folder = openFile(m_folder, O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    m_lines = messages.size();
    // The name is the copy's now.
    if (!openForAppending())
        return refused(qt_error_string(errno));
    tookIt();
    return true;
}

void SpoolFile::markDone(qint64 next)
{
    if (!writable())
        return;
    // Written over in place, the same width each time: the disk needs no room it does not
    // already give the file, and a reader never finds it empty.
    const QByteArray text = QByteArray::number(next).rightJustified(20, '0') + '\n';
    const int done = openFile(m_donePath, O_WRONLY | O_CREAT);
    if (done < 0) {
        refused(qt_error_string(errno));
        return;
    }
    const QString why = writeAll(done, text);
    ::close(done);
    if (!why.isEmpty())
        refused(why);
}

bool SpoolFile::refused(const QString &why)
{
    if (writable() && m_news)
        m_news(QStringLiteral("the spool %1 cannot be written: %2. Readings are kept in memory "
                              "until it can be, and a stop before then loses them")
                   .arg(m_path, why));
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
