#include "trace.h"

#include "master/master.h"
#include "modbus/crc.h"
#include "modbus/hextext.h"
#include "textout.h"

#include <QTime>

namespace cli {

Trace::Trace(master::Master &master, QObject *parent) : QObject(parent)
{
    connect(&master, &master::Master::sent, this,
            [this](const QByteArray &frame) { print("sent   ", frame); });
    connect(&master, &master::Master::heard, this,
            [this](const QByteArray &bytes) { print("heard  ", bytes); });
    connect(&master, &master::Master::dropped, this,
            [this](const QByteArray &bytes) { print("dropped", bytes); });
}

void Trace::print(const char *what, const QByteArray &bytes)
{
    // Bytes that are one whole frame tell what they mean; pieces and noise are shown as they came.
    const QString meaning = bytes.size() >= 4 && modbus::crcValid(bytes)
                                ? QStringLiteral("  ") + m_meaning.describe(bytes)
                                : QString();
    tell(QStringLiteral("%1 %2 %3%4")
             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                  QLatin1String(what), modbus::hexText(bytes), meaning));
}

} // namespace cli
