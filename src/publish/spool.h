// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spoolfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

namespace publish {

// What the broker has not acknowledged yet, in the order it was taken. A reading is kept here
// from the moment it is taken until the broker has it; with a folder, on disk as well, so that
// neither an outage of the broker nor a restart of the gateway loses it. Past the bound (of the
// messages that wait, besides those the broker has in hand) the oldest waiting go, and are counted:
// from memory at once, and on disk they are marked done and left in the file until it holds a
// quarter more lines than the bound (at least 100 more), when it is rewritten with what is still to
// send.
class Spool
{
public:
    // An empty folder keeps the spool in memory only. What an earlier run left in the folder
    // comes first. Nothing, with the reason in *error, when the folder cannot be used. News
    // tells when the disk stops taking the spool, and when it takes it again.
    static std::unique_ptr<Spool> open(const QString &folder, qsizetype bound, QString *error,
                                       SpoolFile::News news = {});
    // Marks what is done, so that the next start sends nothing the broker has.
    ~Spool();
    Spool(const Spool &) = delete;
    Spool &operator=(const Spool &) = delete;

    // Kept, and on disk before this returns. False when the disk refused it; it is then kept in
    // memory only, until the disk takes the whole spool again.
    bool append(const QString &topic, const QByteArray &payload);
    // The oldest message not handed out yet, which is then handed out.
    std::optional<SpooledMessage> take();
    // The broker has it.
    void acknowledge(qint64 sequence);
    // The connection went: every message handed out and not acknowledged goes out again.
    void handBack();

    qsizetype size() const { return qsizetype(m_messages.size()); }
    qsizetype waiting() const { return size() - m_handedOut; }
    qint64 dropped() const { return m_dropped; }
    qint64 restored() const { return m_restored; }

private:
    struct Entry
    {
        SpooledMessage message;
        bool acknowledged = false;
    };

    explicit Spool(qsizetype bound);
    void push(SpooledMessage message);
    void popFront();
    // Whether any went.
    bool dropOverTheBound();
    void dropAcknowledged();
    void saveProgress();
    QList<SpooledMessage> unacknowledged() const;
    qint64 firstUndone() const;

    qsizetype m_bound;
    qsizetype m_fileLimit; // the lines the file may hold, done with or not
    std::deque<Entry> m_messages;
    qsizetype m_handedOut = 0; // from the front
    qint64 m_next = 0;         // the sequence of the next message
    qint64 m_dropped = 0;
    qint64 m_restored = 0;
    std::unique_ptr<SpoolFile> m_file;
    qint64 m_savedDone = 0; // as the disk has it
    qint64 m_bytes = 0;     // of the messages, as the file's lines
};

} // namespace publish
