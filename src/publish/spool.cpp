// SPDX-License-Identifier: GPL-3.0-or-later
#include "spool.h"

#include <QDir>
#include <QSaveFile>
#include <unistd.h>

namespace publish {

namespace {
// The count of what is done is written once this many more are: a count lost to a crash sends
// at most these again, which QoS 1 allows, and a replay does not write a file per message.
constexpr qint64 kDoneBatch = 100;
} // namespace

std::unique_ptr<Spool> Spool::open(const QString &folder, qsizetype bound, QString *error)
{
    std::unique_ptr<Spool> spool(new Spool(bound));
    if (folder.isEmpty())
        return spool;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the spool folder %1 cannot be made").arg(folder);
        return nullptr;
    }
    spool->m_file = std::make_unique<QFile>(QDir(folder).filePath(QStringLiteral("spool")));
    spool->m_donePath = QDir(folder).filePath(QStringLiteral("spool.done"));
    if (!spool->load(error))
        return nullptr;
    return spool;
}

bool Spool::load(QString *error)
{
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Append)) {
        *error =
            QStringLiteral("%1 does not open: %2").arg(m_file->fileName(), m_file->errorString());
        return false;
    }
    QFile done(m_donePath);
    if (done.open(QIODevice::ReadOnly))
        m_done = done.readAll().trimmed().toLongLong();
    m_file->seek(0);
    qint64 line = 0;
    bool torn = false;
    while (!m_file->atEnd()) {
        QByteArray text = m_file->readLine();
        if (line++ < m_done)
            continue;
        // A line cut short by a power cut is no message.
        const qsizetype tab = text.indexOf('\t');
        if (!text.endsWith('\n') || tab <= 0) {
            torn = true;
            continue;
        }
        text.chop(1);
        m_messages.push_back(
            {{m_next++, QString::fromUtf8(text.first(tab)), text.sliced(tab + 1)}});
    }
    m_restored = qint64(m_messages.size());
    // What was done, and what a power cut tore, is left behind: the file starts again with what
    // is still to send, so that the next line does not join a torn one.
    if (m_done > 0 || torn) {
        m_file->resize(0);
        for (const Entry &e : m_messages)
            m_file->write(e.message.topic.toUtf8() + '\t' + e.message.payload + '\n');
        m_done = 0;
        saveDone();
    }
    while (size() > m_bound) {
        m_messages.pop_front();
        ++m_dropped;
        ++m_done;
    }
    saveDone();
    return true;
}

bool Spool::append(const QString &topic, const QByteArray &payload)
{
    m_messages.push_back({{m_next++, topic, payload}});
    while (size() > m_bound) {
        // The oldest goes, unless the broker has it in hand already.
        if (m_handedOut > 0)
            --m_handedOut;
        m_messages.pop_front();
        ++m_dropped;
        ++m_done;
    }
    if (!m_file)
        return true;
    const QByteArray line = topic.toUtf8() + '\t' + payload + '\n';
    const bool written =
        m_file->write(line) == line.size() && m_file->flush() && ::fdatasync(m_file->handle()) == 0;
    if (m_dropped > 0)
        saveDone();
    return written;
}

std::optional<Spool::Message> Spool::take()
{
    if (m_handedOut >= size())
        return std::nullopt;
    return m_messages[std::size_t(m_handedOut++)].message;
}

void Spool::acknowledge(qint64 sequence)
{
    for (qsizetype i = 0; i < m_handedOut; ++i)
        if (m_messages[std::size_t(i)].message.sequence == sequence)
            m_messages[std::size_t(i)].acknowledged = true;
    dropAcknowledged();
}

void Spool::handBack()
{
    m_handedOut = 0;
}

void Spool::dropAcknowledged()
{
    qint64 gone = 0;
    while (!m_messages.empty() && m_messages.front().acknowledged) {
        m_messages.pop_front();
        --m_handedOut;
        ++gone;
    }
    if (gone == 0)
        return;
    m_done += gone;
    if (m_file && m_messages.empty()) {
        // All sent: the file starts afresh rather than growing for ever.
        m_file->resize(0);
        m_done = 0;
        saveDone();
    } else if (m_done - m_savedDone >= kDoneBatch) {
        saveDone();
    }
}

void Spool::saveDone()
{
    m_savedDone = m_done;
    if (m_donePath.isEmpty())
        return;
    // A lost count only sends some messages twice, which QoS 1 allows: no sync.
    QFile done(m_donePath);
    if (done.open(QIODevice::WriteOnly | QIODevice::Truncate))
        done.write(QByteArray::number(m_done));
}

} // namespace publish
