// SPDX-License-Identifier: GPL-3.0-or-later
// CPU use of cyclic polling every 50 ms with the real window offscreen, the diagnostics window
// closed (the floor), or open on its log or on its trend, following. The settings folder
// ($XDG_CONFIG_HOME/hv7140k-tool) must name the line in comm.set.
//
//   hv-bench-diagnostics closed|log|trend SECONDS
//
// Prints one line of key=value pairs: the CPU time of the whole process (user and system) over
// SECONDS, after a few seconds of polling that are not measured.
#include "appearance.h"
#include "diagnostics/window/diagnosticswindow.h"
#include "mainwindow.h"
#include "recordingmessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

using namespace app;
using namespace diagnostics::window;
using namespace operations;

namespace {

constexpr int kWarmUpMs = 3000;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hv-bench-diagnostics closed|log|trend SECONDS\n");
        return 2;
    }
    QApplication app(argc, argv);
    applyToolAppearance();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const int seconds = std::atoi(argv[2]);

    RecordingMessages messages;
    MainWindow window(messages);
    window.show();
    if (!window.station().line().isOpen()) {
        std::fprintf(stderr, "hv-bench-diagnostics: the port did not open at start-up\n");
        return 1;
    }
    if (mode != QLatin1String("closed")) {
        window.openDiagnostics();
        DiagnosticsWindow *diagnostics = window.diagnosticsWindow();
        diagnostics->pages()->setCurrentIndex(mode == QLatin1String("trend") ? 1 : 0);
    }
    window.setText(Field::PollInterval, QStringLiteral("50"));
    window.button({Action::StartPolling})->click();

    double cpuAtStart = 0;
    qint64 rowsAtStart = 0;
    QTimer::singleShot(kWarmUpMs, [&] {
        cpuAtStart = cpuSeconds();
        rowsAtStart = window.station().diagnostics().log().rows().end();
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    });
    app.exec();
    const double cpu = cpuSeconds() - cpuAtStart;
    std::printf(
        "mode=%s seconds=%d cpu_seconds=%.2f cpu_percent=%.1f rows=%lld messages=%d\n", argv[1],
        seconds, cpu, 100 * cpu / seconds,
        static_cast<long long>(window.station().diagnostics().log().rows().end() - rowsAtStart),
        int(messages.shown.size()));
    return 0;
}
