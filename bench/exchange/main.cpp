// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one master for a number of transactions against the peer's line and reports what the
// measured transactions cost. Under callgrind (--instr-atstart=no) only the measured
// transactions are instrumented, so the total is theirs alone; natively it counts event-loop
// wake-ups and voluntary context switches over the same stretch.
//
//   hv-bench-exchange headless|window|window-paced|qserialport|libmodbus DEVICE TRANSACTIONS
//   [WARMUP]
//
// window-paced is the window with the next request a few milliseconds after each reply, so that
// the window paints the reply as it does between two polling ticks.
#include "appearance.h"
#include "master.h"
#include "procstatus.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <cstdio>
#include <valgrind/callgrind.h>

using namespace app;

namespace {

std::unique_ptr<Master> makeMaster(const QString &mode, const QString &device)
{
    if (mode == QLatin1String("headless") || mode == QLatin1String("window"))
        return makeToolMaster(device, mode == QLatin1String("window"));
    if (mode == QLatin1String("window-paced"))
        return makeToolMaster(device, true, true);
    if (mode == QLatin1String("qserialport"))
        return makeQSerialPortMaster(device);
    if (mode == QLatin1String("libmodbus"))
        return makeLibmodbusMaster(device);
    return nullptr;
}

int usage()
{
    std::fprintf(stderr, "usage: hv-bench-exchange headless|window|window-paced|qserialport|"
                         "libmodbus DEVICE TRANSACTIONS [WARMUP]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString device = QString::fromLocal8Bit(argv[2]);
    const int transactions = std::atoi(argv[3]);
    const int warmup = argc > 4 ? std::atoi(argv[4]) : 20;

    // Only the window needs a GUI application; the others run on the plain event loop.
    std::unique_ptr<QCoreApplication> app;
    if (mode.startsWith(QLatin1String("window"))) {
        app = std::make_unique<QApplication>(argc, argv);
        applyToolAppearance();
    } else
        app = std::make_unique<QCoreApplication>(argc, argv);

    const std::unique_ptr<Master> master = makeMaster(mode, device);
    if (!master)
        return usage();

    // First requests pay for lazy set-up (allocations, fonts, the first paint); not measured.
    if (master->run(warmup) != warmup) {
        std::fprintf(stderr, "hv-bench-exchange: no reply from %s\n", argv[2]);
        return 1;
    }

    // Counting wake-ups costs instructions of its own, so not under callgrind.
    long long wakeups = 0;
    if (!RUNNING_ON_VALGRIND) {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         [&wakeups] { ++wakeups; });
    }
    const long long switchesBefore = voluntarySwitches();
    CALLGRIND_START_INSTRUMENTATION;
    const int replies = master->run(transactions);
    CALLGRIND_STOP_INSTRUMENTATION;
    const long long switches = voluntarySwitches() - switchesBefore;

    std::printf("mode=%s transactions=%d replies=%d wakeups=%lld switches=%lld messages=%d\n",
                argv[1], transactions, replies, mode == QLatin1String("libmodbus") ? -1 : wakeups,
                switches, master->messages());
    return replies == transactions ? 0 : 1;
}
