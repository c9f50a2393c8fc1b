// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory while the window polls, from start to a full traffic log and on: the line talk,
// the measurement and the diagnostics the window always runs, on a pseudo-terminal whose far end
// answers every request at once, so that the log's 100,000 rows fill in seconds instead of the
// 42 minutes 50 ms polling takes. Each reply is decoded, logged and put into the trend exactly as
// at 50 ms; only the pause between ticks is left out.
//
//   hv-bench-memory EXCHANGES
//
// Prints key=value: the resident size after a warm-up, once EXCHANGES more have filled the log's
// ring (give at least 50,000: two rows an exchange), and after as many exchanges again; and what
// the ring's rows may take at most: each row with 256 bytes.
#include "diagnostics/diagnostics.h"
#include "fieldstore.h"
#include "operations/linetalk.h"
#include "operations/measurement.h"
#include "polling/memoryuse.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "scriptedsensor.h"
#include "serial/serialline.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

using namespace diagnostics;
using namespace operations;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const long long exchanges = argc > 1 ? QByteArray(argv[1]).toLongLong() : 0;
    if (exchanges <= 0) {
        std::fprintf(stderr, "usage: hv-bench-memory EXCHANGES\n");
        return 2;
    }
    PtyPair pty;
    std::uint16_t moisture = 0;
    ScriptedSensor sensor(pty, [&](const QByteArray &) {
        return readReply(1, {std::uint16_t(moisture++ % 10000), 2234});
    });
    serial::SerialLine line;
    if (!line.open(pty.slavePath())) {
        std::fprintf(stderr, "hv-bench-memory: %s\n", qPrintable(line.errorString()));
        return 1;
    }
    line.arm(1);
    FieldStore form;
    // What start-up puts there: the sensor answers as station 1.
    form.setText(Field::Station, QStringLiteral("1"));
    RecordingMessages messages;
    LineTalk lineTalk(line, form, messages);
    lineTalk.setPortReady(true);
    Measurement measurement(lineTalk, form, messages);
    Diagnostics diagnostics(lineTalk);
    const TrafficLog &log = diagnostics.log();

    const long long warmUp = 1000;
    long long done = 0;
    MemoryUse atStart;
    MemoryUse atFull;
    // The next tick as soon as the exchange has closed: after the log has taken the reply.
    QObject::connect(&lineTalk, &LineTalk::lineEvent, &app, [&](const LineEvent &event) {
        if (event.kind != LineEvent::Kind::Arrived || event.taken == 0 || log.awaitsReply())
            return;
        // The far end keeps what it was asked: that is no memory of the tool's.
        sensor.requests.clear();
        if (++done == warmUp)
            atStart = memoryUse();
        if (done == warmUp + exchanges)
            atFull = memoryUse();
        if (done == warmUp + 2 * exchanges)
            return QCoreApplication::quit();
        QTimer::singleShot(0, &measurement, &Measurement::singleMeasurement);
    });
    QTimer::singleShot(0, &measurement, &Measurement::singleMeasurement);
    QCoreApplication::exec();
    const MemoryUse atEnd = memoryUse();

    const qsizetype capacity = log.rows().capacity();
    const long long budgetKiB =
        (long long)(capacity) * (long long)(sizeof(TrafficRow) + 256) / 1024;
    // Beyond the full ring the log stays as it is; what still grows is the trend, which keeps
    // more than a day of readings by design.
    std::printf("exchanges=%lld rows=%lld dropped=%lld row_struct=%zu rss_start_kib=%lld "
                "rss_full_kib=%lld rss_end_kib=%lld to_full_kib=%lld budget_kib=%lld "
                "after_full_bytes_per_exchange=%lld trend_points=%lld messages=%lld\n",
                done, (long long)log.rows().size(), (long long)log.rows().dropped(),
                sizeof(TrafficRow), atStart.rssKiB, atFull.rssKiB, atEnd.rssKiB,
                atFull.rssKiB - atStart.rssKiB, budgetKiB,
                (atEnd.rssKiB - atFull.rssKiB) * 1024 / exchanges,
                (long long)diagnostics.trend().size(), (long long)messages.shown.size());
    return 0;
}
