// SPDX-License-Identifier: GPL-3.0-or-later
// The minimal peer of the exchange benchmark: a pseudo-terminal whose master end answers every
// read of holding registers in one write, and nothing else. Prints "listening on PATH" and serves
// until it is killed.
//
//   hv-bench-peer [DELAY_MS]
//
// Each reply leaves DELAY_MS after its request (default 5), as from a sensor's processing time.
// The delay also makes the count of event-loop iterations the same in every transaction: the
// master has always finished sending and gone back to wait when the reply comes, however slowly
// it runs (callgrind slows it about fifty times). Without it the count, and with it the
// instructions, would depend on the load of the machine.
#include "ptypair.h"
#include "scriptedsensor.h"

#include <QList>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRequestSize = 8;
constexpr int kMostRegisters = 125;

QByteArray answer(const QByteArray &request)
{
    const auto station = std::uint8_t(request[0]);
    if (request[1] != 3)
        return request; // a write is answered with its echo
    const int count =
        std::min((std::uint8_t(request[4]) << 8) | std::uint8_t(request[5]), kMostRegisters);
    // Moisture 40.00 %, temperature -2.00 degrees, then zeros.
    QList<std::uint16_t> registers(count, 0);
    if (count > 0)
        registers[0] = 4000;
    if (count > 1)
        registers[1] = 65336;
    return readReply(station, registers);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::chrono::milliseconds delay(argc > 1 ? std::atoi(argv[1]) : 5);
    PtyPair pty;
    if (!pty.isValid()) {
        std::fprintf(stderr, "hv-bench-peer: no pseudo-terminal\n");
        return 1;
    }
    std::printf("listening on %s\n", qPrintable(pty.slavePath()));
    std::fflush(stdout);

    QByteArray pending;
    char buffer[256];
    for (;;) {
        pollfd master{pty.masterFd(), POLLIN, 0};
        if (::poll(&master, 1, -1) < 0)
            continue;
        const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.append(buffer, n);
        while (pending.size() >= kRequestSize) {
            std::this_thread::sleep_for(delay);
            pty.write(answer(pending.first(kRequestSize)));
            pending.remove(0, kRequestSize);
        }
    }
}
