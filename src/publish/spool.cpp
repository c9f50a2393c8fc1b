// SPDX-License-Identifier: GPL-3.0-or-later
#include "spool.h"

#include <QDir>
#include <algorithm>

namespace publish {

namespace {
// What is done is marked once this many more are: a mark lost to a crash sends at most these
// again, which QoS 1 allows, and a replay does not write a file per message. A file of this
// many lines that are all done with starts afresh.
constexpr qint64 kDoneBatch = 100;

// The lines the file may reach before it is compacted. Past the bound the oldest readings are only
// marked done, and stay in the file until then: a compaction writes up to the bound's lines, and
// comes once every slack's worth of readings, so that a long outage costs each reading the same
// work whatever the bound.
qsizetype fileLimitOf(qsizetype bound)
{
    return bound + std::max<qsizetype>(bound / 4, kDoneBatch);
}
} // namespace

Spool::Spool(qsizetype bound) : m_bound(bound), m_fileLimit(fileLimitOf(bound)) {}

std::unique_ptr<Spool> Spool::open(const QString &folder, qsizetype bound, QString *error,
                                   SpoolFile::News news)
{
    std::unique_ptr<Spool> spool(new Spool(bound));
    if (folder.isEmpty())
        return spool;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the spool folder %1 cannot be made").arg(folder);
        return nullptr;
    }
    spool->m_file = std::make_unique<SpoolFile>(folder, std::move(news));
    QList<SpooledMessage> restored;
    if (!spool->m_file->load(&restored, &spool->m_next, error))
        return nullptr;
    for (SpooledMessage &message : restored)
        spool->push(std::move(message));
    spool->dropOverTheBound();
    spool->m_restored = spool->size();
    // What was done with, what a power cut tore and what the bound leaves out go: the file
    // holds what is still to send, and the next line joins no torn one.
    if (spool->m_file->lines() != spool->size())
        spool->m_file->rewrite(spool->unacknowledged());
    // The mark is made now, while there may be room for it: on a full disk it is only written
    // over.
    spool->saveProgress();
    return spool;
}

Spool::~Spool()
{
    if (m_file)
        saveProgress();
}

bool Spool::append(const QString &topic, const QByteArray &payload)
{
    push({m_next++, topic, payload});
    const bool behindWhatIsInHand = m_handedOut > 0;
    const bool dropped = dropOverTheBound();
    if (!m_file)
        return true;
    // A disk that has refused the spool is given it whole again only once it has the room:
    // made for every reading of a long outage, a large spool would cost more than the polling.
    if (!m_file->writable() && !m_file->hasRoomFor(m_bytes))
        return false;
    if (!m_file->writable() || m_file->lines() >= m_fileLimit)
        // The file is full, or behind what memory holds: it starts again with what is to send.
        return m_file->rewrite(unacknowledged());
    // What the bound dropped stays in the file, done with, so that no start sends it. Behind
    // what the broker has in hand, the done mark cannot say so: the file is made anew.
    if (dropped && behindWhatIsInHand)
        return m_file->rewrite(unacknowledged());
    if (dropped)
        saveProgress();
    return m_file->append(m_messages.back().message);
}

bool Spool::dropOverTheBound()
{
    const qint64 before = m_dropped;
    // The oldest reading that waits goes. What the broker has in hand stays until it answers:
    // dropped, a reading it then takes would be told as lost, and one it does not take would be
    // lost untold.
    while (waiting() > m_bound) {
        const auto oldest = m_messages.begin() + m_handedOut;
        m_bytes -= SpoolFile::bytesOf(oldest->message);
        m_messages.erase(oldest);
        ++m_dropped;
    }
    return m_dropped > before;
}

void Spool::push(SpooledMessage message)
{
    m_bytes += SpoolFile::bytesOf(message);
    m_messages.push_back({std::move(message)});
}

void Spool::popFront()
{
    m_bytes -= SpoolFile::bytesOf(m_messages.front().message);
    m_messages.pop_front();
}

std::optional<SpooledMessage> Spool::take()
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
        popFront();
        --m_handedOut;
        ++gone;
    }
    if (gone == 0 || !m_file)
        return;
    if (m_messages.empty() && m_file->lines() >= kDoneBatch && m_file->rewrite({})) {
        // All sent: the file starts afresh rather than filling up with what is done.
        m_savedDone = firstUndone();
    } else if (firstUndone() - m_savedDone >= kDoneBatch) {
        saveProgress();
    }
}

void Spool::saveProgress()
{
    // A disk that refused a write gets the whole spool instead, once it takes it again; until
    // then the mark in the file's place says what is done. What the disk has not taken is
    // tried again with the next message done, so that no start sends what the broker has.
    if ((!m_file->writable() && m_file->rewrite(unacknowledged())) ||
        m_file->markDone(firstUndone()))
        m_savedDone = firstUndone();
}

QList<SpooledMessage> Spool::unacknowledged() const
{
    QList<SpooledMessage> messages;
    messages.reserve(size());
    for (const Entry &e : m_messages)
        if (!e.acknowledged)
            messages.append(e.message);
    return messages;
}

qint64 Spool::firstUndone() const
{
    return m_messages.empty() ? m_next : m_messages.front().message.sequence;
}

} // namespace publish
