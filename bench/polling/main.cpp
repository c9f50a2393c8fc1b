// SPDX-License-Identifier: GPL-3.0-or-later
// Cyclic polling with the real window, shown offscreen, for a set time: the benchmark of the
// shortest interval against the simulated sensor, and the soak run with faults on the line.
// The settings folder ($XDG_CONFIG_HOME/hv7140k-tool) must name the line in comm.set.
//
//   hv-bench-poll INTERVAL_MS SECONDS [REPORT_EVERY_SECONDS]
//
// Prints a progress line at every report and a summary line at the end, as key=value pairs.
#include "appearance.h"
#include "mainwindow.h"
#include "memoryuse.h"
#include "pollcounter.h"
#include "recordingmessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

using namespace app;
using namespace operations;

namespace {

// Replies still on the line when polling stops are waited for this long.
constexpr int kDrainMs = 500;

void print(const char *what, qint64 seconds, const PollCounter &counter, const MemoryUse &memory,
           int messages)
{
    std::printf("%s t=%llds sent=%lld decoded=%lld malformed=%lld line_events=%lld "
                "messages=%d rss_kib=%lld peak_kib=%lld\n",
                what, static_cast<long long>(seconds), counter.sent, counter.decoded,
                counter.malformed, counter.lineEvents, messages, memory.rssKiB, memory.peakKiB);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hv-bench-poll INTERVAL_MS SECONDS [REPORT_EVERY_SECONDS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    applyToolAppearance();
    const QString interval = QString::fromLocal8Bit(argv[1]);
    const qint64 seconds = QByteArray(argv[2]).toLongLong();
    const qint64 reportEvery = argc > 3 ? QByteArray(argv[3]).toLongLong() : 60;

    RecordingMessages messages;
    MainWindow window(messages);
    window.show();
    if (!window.station().lineTalk().isPortReady() || !window.station().line().isOpen()) {
        std::fprintf(stderr, "hv-bench-poll: the port did not open at start-up\n");
        return 1;
    }
    PollCounter counter(window);

    // As the operator does it: the interval into its field, then "循环".
    window.setText(Field::PollInterval, interval);
    window.button({Action::StartPolling})->click();
    if (!window.station().measurement().pollTimer().isActive()) {
        std::fprintf(stderr, "hv-bench-poll: polling did not start\n");
        return 1;
    }

    const auto shown = [&] { return int(messages.shown.size()); };
    const MemoryUse atStart = memoryUse();
    print("start", 0, counter, atStart, shown());

    QElapsedTimer running;
    running.start();
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        print("progress", running.elapsed() / 1000, counter, memoryUse(), shown());
    });
    report.start(int(reportEvery * 1000));

    QTimer::singleShot(int(seconds * 1000), [&] {
        report.stop();
        window.button({Action::StopPolling})->click();
        QTimer::singleShot(kDrainMs, &app, &QApplication::quit);
    });
    app.exec();

    const MemoryUse atEnd = memoryUse();
    print("end", running.elapsed() / 1000, counter, atEnd, shown());
    return 0;
}
