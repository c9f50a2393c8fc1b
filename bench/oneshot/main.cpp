// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a one-shot reading: the least a Qt program does to start, read the two measured
// registers once through QSerialPort and print them. bench/run sets hv7140k measure against it.
//
//   hv-bench-oneshot DEVICE BAUD STATION
#include "modbus/crc.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QTimer>
#include <cstdio>

namespace {

constexpr qsizetype kReplySize = 9; // station, function, byte count, 2 registers, CRC
constexpr int kTimeoutMs = 1000;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: hv-bench-oneshot DEVICE BAUD STATION\n", stderr);
        return 2;
    }
    QSerialPort port(arguments[1]);
    port.setBaudRate(arguments[2].toInt());
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(port.errorString()));
        return 4;
    }
    const char station = char(arguments[3].toInt());
    const char read[] = {station, 0x03, 0x00, 0x00, 0x00, 0x02};
    const QByteArray request = modbus::sealed(QByteArray(read, sizeof read));
    QByteArray reply;
    QObject::connect(&port, &QSerialPort::readyRead, &app, [&] {
        reply += port.readAll();
        if (reply.size() >= kReplySize)
            app.exit(0);
    });
    QTimer::singleShot(kTimeoutMs, &app, [&app] { app.exit(3); });
    port.write(request);
    if (app.exec() != 0 || reply.size() != kReplySize || reply[0] != station ||
        !modbus::crcValid(reply)) {
        std::fputs("no valid reply\n", stderr);
        return 3;
    }
    const auto reg = [&reply](int i) {
        return (std::uint8_t(reply[3 + 2 * i]) << 8) | std::uint8_t(reply[4 + 2 * i]);
    };
    std::printf("moisture %.2f %%  temperature %.2f \u00B0C\n", reg(0) / 100.0,
                std::int16_t(reg(1)) / 100.0);
    return 0;
}
