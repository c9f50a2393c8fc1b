// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "address.h"
#include "calibrate.h"
#include "measure.h"
#include "modbus/replycheck.h"
#include "modbus/request.h"
#include "monitor.h"
#include "params.h"
#include "ports.h"
#include "publish.h"
#include "raw.h"
#include "scan.h"
#include "sensor/linesettings.h"
#include "sensor/reading.h"
#include "serial/portnames.h"
#include "soil.h"

#include <algorithm>
#include <array>

namespace cli::commands {

namespace {

// The help lists the commands in this order. A new command needs its header included above and its
// entry added here, or neither the help nor a caller of all() will find it.
constexpr std::array kAll{&measure, &params, &address, &calibrate, &scan,
                          &monitor, &ports,  &raw,     &publish,   &soil};

} // namespace

// The span looks into an array with static storage, so it stays valid for the whole run, as
// CommandLine requires of the commands it is given.
std::span<const CommandEntry *const> all()
{
    return kAll;
}

// Builds the command table first, then works out the time-out quoted as an example, and puts both
// into the text.
QString programDescription()
{
    // The longest syntax sets the column: the entry for address has 37 characters, so if none is
    // longer, the 23 of calibrate are padded with 14 spaces.
    qsizetype width = 0;
    for (const CommandEntry *entry : all())
        width = std::max(width, qsizetype(qstrlen(entry->syntax)));
    QString commands;
    // The negative width pads on the right, which aligns the syntax left and lines the summaries
    // up.
    for (const CommandEntry *entry : all())
        commands += QStringLiteral("  %1  %2\n")
                        .arg(QString::fromLatin1(entry->syntax), -int(width))
                        .arg(QString::fromLatin1(entry->summary));
    // Never sent: the frame only gives replyTimeout the lengths to reckon with, so the help quotes
    // the rule the code applies. A read of two registers, for instance, is 8 bytes out and 9 back,
    // 17.7 ms at 9600 baud before the silence and the margin are added.
    const modbus::RequestFrame reading = modbus::sealedFrame(
        modbus::readRegistersHead(1, sensor::MoistureRegister, sensor::ReadingRegisters));
    // The call with two strings fills %1 and both places of %2 in one pass, so a percent sign in
    // the command table is not taken for %2. The calls after it fill the lowest marker left, so
    // the margin must come before the time-out.
    return QStringLiteral(R"(
Reads, logs, configures and finds HV7140K soil moisture and temperature sensors, Modbus RTU
slaves on a serial line. "hv7140k COMMAND --help" tells more of each command.

Commands:
%1
The line is 8 data bits, no parity, 1 stop bit. --port takes a device path (/dev/ttyUSB0, a
/dev/serial/by-id/... name), COMn as the window finds it (what %2/ports/COMn
points at, even when it is not there; /dev/ttyS<n-1> where there is no link), or
tcp://HOST:PORT for the RTU frames carried over TCP by a serial device server, or
modbus-tcp://HOST[:PORT] (port 502 unless given) for a device server or gateway that speaks
Modbus TCP: each request a transaction with the station as its unit id, and no CRC. --baud is
then the rate of the server's serial line, which times the exchanges. Without --port
and --baud, the port and the rate saved in
%2/comm.set are used; the saved rate only for the saved port,
and without one, 9600.

Before each request, bytes already waiting on the line are dropped (--verbose shows them):
only what comes after the request can be its reply. Each attempt waits for its reply
  (request bytes + reply bytes) x 10 bits / baud + 3.5 characters + %3 ms,
rounded up to whole milliseconds (3.5 characters are 1.75 ms above 19200 baud): %4 ms for a
reading at 9600 baud, the window's rule. Then it listens as long again, at most 1 s, for a late
reply, which is named with how late it came. Reads are tried 3 times, writes once, unless
--retries tells otherwise. A read that comes back as it was sent is the adapter's local echo
and is set aside. For slow sensors and sensors powered with the line, --pause MS keeps the line
quiet MS ms after each exchange (its reply's last byte or its time-out) before the next
request, retries and a scan's probes included, and --warm-up MS waits MS ms after the port
opens before the first request.

Exit status, the same for every command:
  0  success
  1  refused: the sensor answered with an exception or did not take what was written, or
     the line forbids the step (an address another sensor answers at already)
  2  bad usage or bad input; nothing was sent
  3  no usable reply: none in time, a bad one, an echo of the request or more than one;
     or the command was stopped before one came
  4  the port did not open, the line failed, or the output did (a full disk)
Where a command meets several failures (a series of readings, a batch, a restore), the
highest status wins: 4 over 3 over 1. A scan that found a sensor exits with 0.

Ctrl+C, SIGTERM and SIGHUP stop every command alike: a series of readings ends with its
summary, a read under way is given up, and a write under way is awaited and told, never cut
in half; a command that goes on to a next step does not take it.)")
        .arg(commands, serial::settingsFolder())
        .arg(modbus::AnswerMargin.count())
        .arg(modbus::replyTimeout(reading, sensor::DefaultBaudRate).count());
}

} // namespace cli::commands
