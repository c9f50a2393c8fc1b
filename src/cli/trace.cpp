// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

#include "master/master.h"
#include "modbus/crc.h"
#include "modbus/hextext.h"
#include "modbus/rtubytes.h"
#include "modbus/tcpframe.h"
#include "textout.h"

#include <QTime>

namespace cli {

// Prints a line on standard error for each frame the master sends and each piece it hears or
// drops. Heard pieces gather in m_heard until the next send empties it. print() shows the piece
// but examines the gathered whole, so the meaning stands beside the piece that completes the
// frame.
Trace::Trace(master::Master &master, bool modbusTcp, QObject *parent)
    : QObject(parent), m_modbusTcp(modbusTcp)
{
    connect(&master, &master::Master::sent, this, [this](const QByteArray &frame) {
        m_heard.clear();
        print("sent   ", frame, frame);
    });
    connect(&master, &master::Master::heard, this, [this](const QByteArray &bytes) {
        m_heard += bytes;
        print("heard  ", bytes, m_heard);
    });
    connect(&master, &master::Master::dropped, this,
            [this](const QByteArray &bytes) { print("dropped", bytes, bytes); });
}

void Trace::print(const char *what, const QByteArray &bytes, const QByteArray &whole)
{
    // Pieces are shown as they came; the piece that makes a whole frame tells what it means.
    QByteArray frame = whole;
    if (m_modbusTcp) {
        // The word at offset 4 counts the bytes after the header: 5 for a one-register reply of
        // station, function, byte count and two data bytes. The size is tested first so that the
        // word is there to read.
        const bool complete = whole.size() > modbus::TcpHeaderLength &&
                              modbus::wordAt(whole, 4) == whole.size() - modbus::TcpHeaderLength;
        // Modbus TCP carries no CRC, so the frame is sealed to pass the check below; an incomplete
        // one becomes empty and gets no meaning.
        frame = complete ? modbus::sealed(whole.sliced(modbus::TcpHeaderLength)) : QByteArray();
    }
    const QString meaning = frame.size() >= 4 && modbus::crcValid(frame)
                                ? QStringLiteral("  ") + m_meaning.describe(frame)
                                : QString();
    tell(QStringLiteral("%1 %2 %3%4")
             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                  QLatin1String(what), modbus::hexText(bytes), meaning));
}

} // namespace cli
