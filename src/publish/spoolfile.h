// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/appendfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace publish {

struct SpooledMessage
{
    qint64 sequence = 0; // unique for the folder, across runs
    QString topic;
    QByteArray payload;
};

// The spool's folder: the file "spool", a line "SEQUENCE TAB TOPIC TAB PAYLOAD" for each message,
// and "spool.done", the sequence of the first message not done with. Each line names its own
// message, so the two files never have to change together: a line whose sequence is below the
// done mark is done with, whichever file was written last.
//
// Whatever the disk refuses, the files keep what they held: a line that does not go on whole is
// taken off again, and the spool is rewritten beside itself and put in its place only once the
// copy is complete. A refusal is told once; until a rewrite succeeds, nothing more is appended,
// so that the file never holds a reading after a gap.
class SpoolFile
{
public:
    using News = std::function<void(const QString &)>;

    SpoolFile(const QString &folder, News news);
    SpoolFile(const SpoolFile &) = delete;
    SpoolFile &operator=(const SpoolFile &) = delete;

    // What the folder holds that is not done with, in order, and the sequence to go on with.
    // False, with the reason in *error, when the spool cannot be read or written.
    bool load(QList<SpooledMessage> *messages, qint64 *next, QString *error);
    // On disk before this returns, or false.
    bool append(const SpooledMessage &message);
    // The file holds these and nothing else, or is as it was and this is false.
    bool rewrite(const QList<SpooledMessage> &messages);
    // Every message before this sequence is done with, or false. Not synced: a mark lost to a
    // crash sends some messages again, which QoS 1 allows. Written over in place, it needs no
    // room the disk has not given it already, so it is written on a full disk too.
    bool markDone(qint64 next);

    // The bytes of a message's line, at most.
    static qint64 bytesOf(const SpooledMessage &message);
    // Whether the disk has room for a file of this size, as far as it tells.
    bool hasRoomFor(qint64 bytes) const;

    // Whether the disk took the last write.
    bool writable() const { return m_writable; }
    // The lines in the file, done with or not.
    qsizetype lines() const { return m_lines; }

private:
    bool refused(const files::Failure &failure);
    void tookIt();

    QString m_path;
    QString m_donePath;
    files::AppendFile m_file;
    News m_news;
    bool m_writable = true;
    qsizetype m_lines = 0;
};

} // namespace publish
