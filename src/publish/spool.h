// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

namespace publish {

// What the broker has not acknowledged yet, in the order it was taken. A reading is kept here
// from the moment it is taken until the broker has it; with a folder, on disk as well, so that
// neither an outage of the broker nor a restart of the gateway loses it. Past the bound the
// oldest messages go, and are counted.
class Spool
{
public:
    struct Message
    {
        qint64 sequence = 0;
        QString topic;
        QByteArray payload;
    };

    // An empty folder keeps the spool in memory only. What an earlier run left in the folder
    // comes first. Nothing, with the reason in *error, when the folder cannot be used.
    static std::unique_ptr<Spool> open(const QString &folder, qsizetype bound, QString *error);

    // Kept, and on disk before this returns. False when the disk refused it; it is then kept in
    // memory only.
    bool append(const QString &topic, const QByteArray &payload);
    // The oldest message not handed out yet, which is then handed out.
    std::optional<Message> take();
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
        Message message;
        bool acknowledged = false;
    };

    Spool(qsizetype bound) : m_bound(bound) {}
    bool load(QString *error);
    void dropAcknowledged();
    void saveDone();

    qsizetype m_bound;
    std::deque<Entry> m_messages;
    qsizetype m_handedOut = 0; // from the front
    qint64 m_next = 0;         // the sequence of the next message
    qint64 m_dropped = 0;
    qint64 m_restored = 0;
    // On disk: every message as a line "topic TAB payload", and the number of lines at the
    // start of it that are done with.
    std::unique_ptr<QFile> m_file;
    QString m_donePath;
    qint64 m_done = 0;
    qint64 m_savedDone = 0; // as the file has it
};

} // namespace publish
