// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "master/master.h"
#include "parametertext.h"
#include "sensor/linesettings.h"
#include "sensor/reading.h"
#include "serial/portnames.h"
#include "usageerror.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <initializer_list>

namespace cli {

using serial::settingsFolder;

namespace {

constexpr unsigned bit(Command c)
{
    return 1u << unsigned(c);
}

constexpr unsigned kTalking = bit(Command::Measure) | bit(Command::Params) | bit(Command::Address) |
                              bit(Command::Calibrate) | bit(Command::Raw) | bit(Command::Publish);
constexpr unsigned kAsking = kTalking | bit(Command::Scan);
constexpr unsigned kOnLine = kTalking | bit(Command::Monitor);

struct OptionInfo
{
    const char *name;
    const char *shortName; // empty for none
    const char *valueName; // empty for a switch
    const char *help;
    unsigned commands; // that take it
};

// clang-format off
constexpr OptionInfo kOptions[] = {
    {"port", "p", "port", "The sensor's line: a device path, COMn, or tcp://HOST:PORT. Default: the port in comm.set.", kOnLine},
    {"baud", "b", "rate", "Baud rate, 8N1 always. Default: the rate in comm.set for the port saved there, else 9600.", kOnLine},
    {"station", "a", "n", "Station address of the sensor, 1 to 247. Default: 1. measure takes several, polled in turn: 1,2,5 or 1-4.", kTalking},
    {"timeout", "t", "ms", "Time-out of each attempt, 1 to 60000 milliseconds. Default: derived from the baud rate.", kAsking},
    {"retries", "r", "n", "Attempts after the first, 0 to 10. Default: 2 for reads and scan probes, 0 for writes.", kAsking},
    {"verbose", "v", "", "Every frame sent, every piece heard and every byte dropped, in hex with its time, and what a whole frame means, on standard error.", kTalking},
    {"force", "", "", "Change the address even when a sensor answers at the new one already.", bit(Command::Address)},
    {"interval", "", "ms", "A reading every MS milliseconds, 1 to 86400000, until Ctrl+C or --count; for publish a round of the stations, default 10000.", bit(Command::Measure) | bit(Command::Publish)},
    {"count", "", "n", "N readings, then end; for publish N rounds of the stations.", bit(Command::Measure) | bit(Command::Publish)},
    {"csv", "", "", "Rows as CSV: time,port,station,moisture_percent,temperature_celsius,status,detail; for params index,name,register,value,unit.", bit(Command::Measure) | bit(Command::Params)},
    {"json", "", "", "Rows as JSON, one object per line; for params one array; for scan an object per find.", bit(Command::Measure) | bit(Command::Params) | bit(Command::Scan)},
    {"output", "o", "file", "Append the rows to FILE, each synced to the disk; the header only into a new or empty file.", bit(Command::Measure)},
    {"no-header", "", "", "No header row.", bit(Command::Measure)},
    {"dry-run", "", "", "Print the requests of params set or restore instead of sending them.", bit(Command::Params)},
    {"read-points", "", "", "Read RA and RB from the sensor at each point, once you confirm it.", bit(Command::Calibrate)},
    {"write", "", "", "Write LA and OF to the sensor, each checked like params set.", bit(Command::Calibrate)},
    {"ports", "", "list", "Only these ports, comma-separated: device paths or COMn.", bit(Command::Scan)},
    {"bauds", "", "list", "Only these rates, comma-separated.", bit(Command::Scan)},
    {"broker", "", "url", "The MQTT broker: mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (TLS, 8883).", bit(Command::Publish)},
    {"client-id", "", "id", "The gateway's MQTT client id. Default: hv7140k- and the line's name.", bit(Command::Publish)},
    {"username", "", "name", "The user at the broker; the password comes from --password-file or HV7140K_MQTT_PASSWORD.", bit(Command::Publish)},
    {"password-file", "", "file", "The broker password, the first line of FILE.", bit(Command::Publish)},
    {"cafile", "", "file", "The CA certificate of an mqtts:// broker. Default: the system's store.", bit(Command::Publish)},
    {"insecure", "", "", "TLS without checking the broker's host name: for a test bench only.", bit(Command::Publish)},
    {"topic-prefix", "", "prefix", "Topics start with it. Default: hv7140k.", bit(Command::Publish)},
    {"name", "", "list", "Names of the stations for topics and Home Assistant: 1=10cm,2=30cm.", bit(Command::Publish)},
    {"discovery-prefix", "", "prefix", "Home Assistant's discovery prefix. Default: homeassistant.", bit(Command::Publish)},
    {"no-discovery", "", "", "No Home Assistant discovery configs.", bit(Command::Publish)},
    {"remove-discovery", "", "", "Take the stations' configs out of Home Assistant (empty retained messages), then end; nothing is polled.", bit(Command::Publish)},
    {"spool", "", "folder", "Keep readings the broker has not acknowledged in FOLDER, across restarts.", bit(Command::Publish)},
    {"spool-max", "", "n", "At most N readings waiting, in memory and in the spool's file; past it the oldest are dropped. Default: 100000.", bit(Command::Publish)},
    {"stations", "", "list", "Where station 250 gets no answer, ask these stations one by one: 1-35 sweeps every address a sensor takes.", bit(Command::Scan)},
};
// clang-format on

struct CommandInfo
{
    Command command;
    const char *name;
    const char *syntax;
    const char *summary;
    const char *description;
};

// clang-format off
constexpr CommandInfo kCommands[] = {
    {Command::Measure, "measure", "measure", "one reading, or one every --interval",
R"(One reading of moisture and temperature, or with --interval MS one every MS milliseconds,
--count N times or until Ctrl+C; --count alone takes N readings one after another. With
several stations (--station 1,2,5 or 1-4) each round reads each station in turn.

A row per reading, written as it arrives: readable text; with --csv the columns
time,port,station,moisture_percent,temperature_celsius,status,detail (the time in ISO 8601,
local time with its offset); with --json an object per line with the same names. A reading
that fails is a row with its status and, in detail, what went wrong and why: timeout, late,
echo, collision, crc, wrong-station, wrong-function, wrong-length, oversized, line-lost,
interrupted or the exception's name (illegal-data-address, ...). The rounds keep to a grid of
the interval from the first one: a round that overruns the interval skips the grid points it
passed. --output FILE appends the rows to FILE instead, each synced to the disk before the
next reading; the CSV header goes only into a new or empty file, and --no-header leaves it out.

A series of readings ends, at its count or on Ctrl+C, with a summary on standard error:
readings sent and answered, each kind of failure, and the latency from request to reply,
minimum, median and maximum. The exit status is 0 when no reading failed; a series that was
stopped before it read anything fails.)"},
    {Command::Params, "params", "params [set NAME|INDEX VALUE|save FILE|restore FILE]", "the seven parameters; write one; save or restore them",
R"(Reads the seven parameters in one request and prints each: its number, name, register
value and what that stands for; with --csv or --json the six that can be read, as a table.

params save FILE reads them and writes them to FILE, a JSON object with the model, the time,
the port and station, and the register value of each parameter that can be read (all but the
hardware range) by name. params restore FILE
writes every parameter FILE holds, each checked like params set, the moisture minimum and
maximum in the order that never puts the minimum above the maximum, the slope before the
offset; it stops at the first that fails and tells what became of each: confirmed, refused,
not confirmed (sent, its echo or read-back did not come: it may have been taken) or not sent.
Parameters FILE does not hold are named and left as the sensor has them. --dry-run prints the
requests instead. So a production line gives each sensor the settings of a tested one.

FILE is written whole or not at all: on a full disk save fails and a file there before is as it
was. Only a regular file or a new name is written, and only a regular file of at most 64 KiB
read; a device, a FIFO or a folder is refused.

params set NAME|INDEX VALUE writes one. VALUE is taken as the window takes it: the moisture
scale as a factor (1.2345), every other parameter as its register value (a moisture maximum
of 9000 is 90.00 %); a moisture minimum of 1, 2, 4 or 8 is written as the hardware range's
code 12 to 15. A value outside the range the sensor is documented for is refused before
anything is sent. The write's echo is checked, the register read back, and the command fails
unless it holds the value. The hardware range has no register of its own to read back (a read
there gives the PT100 resistance): its echo is checked.

The parameters and their documented ranges:
%1)"},
    {Command::Address, "address", "address query|change NEW|assign FIRST", "ask for the sensor's address, change it, or number a batch",
R"(address query asks station 250, which the sensor answers whatever its own address, and
prints the address it answers from. Only one sensor may be on the line.

address change NEW gives the sensor at --station the address NEW, %1 to %2. It first asks
NEW and refuses when anything answers there, as two sensors would then share it (--force
changes it all the same); then it checks the echo, asks the sensor at NEW and reports success
only when it answers there. When it answers at its old address instead, it did not take the
change (exit status 1). A write whose echo does not come, or whose sensor answers at neither
address, is not confirmed: the sensor may have taken it, and address query tells.

address assign FIRST numbers a batch on the bench line: connect one sensor alone, press Enter,
and it is given FIRST, asked first and verified as address change does, and printed; the next
sensor gets the next address, until Ctrl+D.)"},
    {Command::Calibrate, "calibrate", "calibrate RL RH [RA RB]", "the two-point calibration",
R"(The two-point calibration of the PT100 channel, with the window's arithmetic. At a low and a
high temperature, RL and RH are the element's true resistances (measured with a meter) and
RA and RB the sensor's own readings of it (register 8), all in ohm. Prints LA, the
temperature slope (parameter 4), and OF, the temperature offset (parameter 5).

With --read-points the sensor's readings are read from it: calibrate RL RH --read-points asks
you to bring the sensor to each point in turn and press Enter, then reads it. With --write LA
and OF are written to the sensor, each checked like params set.)"},
    {Command::Scan, "scan", "scan", "find sensors on the serial ports",
R"(Finds sensors: asks station 250, which a sensor answers whatever its address, on every
serial port present (by-id names first, then ttyUSB, ttyACM and ttyS ports, then what the
window's ports/COMn links point at) at every rate the window offers:
%1. Each probe is tried 3 times (--retries), with the time-out derived from
its rate. Where station 250 gets no answer, --stations asks the stations given one by one,
once each. The ports are scanned at the same time, the rates of a port one after another; a
port's scan ends at the first rate where a sensor answers and then answers a reading too.

Prints what was found: port, rate, station and that reading, and the command that points the
window at it, a port of its own for each find. On standard error, what a rate heard without
a find (a bad CRC, a late reply, an echo of the request): news of a sensor at the wrong
settings or of a line in trouble. With --json, each find is a JSON object on a line of its
own: port, device, baud, station, moisture_percent, temperature_celsius. --ports and --bauds
narrow the scan. While it runs, a progress line shows on a terminal.

The exit status is 0 when a sensor was found, 3 when none was, 4 when no port is there to
scan; a scan stopped by Ctrl+C says so and exits with 3.)"},
    {Command::Monitor, "monitor", "monitor", "print the frames on a line, sending nothing",
R"(Listens to the line and sends nothing: the bus monitor for a line where another master (a
PLC, a logger) talks to the sensor. Each frame is printed with the time its first byte
arrived, its bytes, its CRC verdict and what it means ("request: read 2 registers from 0,
station 1", "reply: moisture 33.33 %, temperature 22.34 °C").

A frame ends after 3.5 characters of silence at --baud. Where a USB adapter blurs the timing,
joining frames or pausing within one, the lengths that a frame's first bytes tell and its CRC
find the frames, as long as such a pause lasts no more than 255 ms. Bytes that make no frame
are printed as they came. Runs until Ctrl+C.)"},
    {Command::Ports, "ports", "ports [link COMn DEVICE]", "the serial ports present, and the window's links",
R"(Lists the serial ports present, with their /dev/serial/by-id names, USB vendor, product and
serial number where known, and the window's port COMn that points at each; then the window's
links that point elsewhere.

ports link COMn DEVICE points the window's port COMn, COM1 to COM%2, at DEVICE, a serial port
or the /dev/serial/by-id name of an adapter not plugged in yet: it makes the link
%1/ports/COMn, replacing a link that is there.)"},
    {Command::Raw, "raw", "raw read REG COUNT|write REG VALUE", "registers as they are",
R"(raw read REG COUNT reads COUNT holding registers (1 to 125) from REG on, and prints each
register's number, in decimal and hex, and its value, unsigned and signed.

raw write REG VALUE writes one register with function 6 (VALUE from -32768 to 65535, negative
values in two's complement), checks the echo and reads the value back. The sensor shows a
parameter written at 0x0A00 + 2 x i in register 2 + i, so that is where it is read back; the
hardware range, written at 0x0A0C, cannot be read back. REG and VALUE may be hexadecimal
(0x0A04). The address register is left to address change.)"},
    {Command::Publish, "publish", "publish", "a gateway into MQTT, with Home Assistant discovery",
R"(Polls the stations of --station (1,2,5 or 1-4) in turn every --interval and publishes each
reading to the MQTT broker of --broker at QoS 1, as the JSON object of measure --json, on
PREFIX/SENSOR/state: SENSOR is the line's name and the station (ttyUSB0_1), or the station's
--name. A reading that failed is published too, with its status, so that a dashboard sees a
dead sensor rather than an old value.

PREFIX/LINE/availability says "online" (retained) once connected, and "offline" when the
gateway stops, or through the broker's last will when it dies. Home Assistant's MQTT discovery
gets one retained config for each sensor's moisture and temperature, a device per sensor
(--discovery-prefix, --no-discovery); --remove-discovery takes them out again and ends.

Readings the broker has not acknowledged are kept, in memory or with --spool in a folder
that survives a restart, at most --spool-max of them (the oldest dropped first, counted), and
published in order with their own times once the broker is back. The spool's file holds at
most --spool-max lines and a quarter more (at least 100 more): what was dropped or published
stays in it, marked done, until it is rewritten at that size. The gateway reconnects
with a delay growing from 1 s to 60 s while it goes on polling the line. A disk that refuses
the spool (full) is told once: the readings stay in memory until it takes them again. The
password comes from --password-file or the environment variable HV7140K_MQTT_PASSWORD, never
from the command line. Ctrl+C or SIGTERM end it with a summary.)"},
};
// clang-format on

QCommandLineOption optionOf(const OptionInfo &o)
{
    QStringList names{QString::fromLatin1(o.name)};
    if (*o.shortName != '\0')
        names.prepend(QString::fromLatin1(o.shortName));
    return {names, QString::fromUtf8(o.help), QString::fromLatin1(o.valueName)};
}

bool named(const OptionInfo &o, const QString &name)
{
    return name == QLatin1String(o.name) || name == QLatin1String(o.shortName);
}

// -V as mbpoll and most tools of the field have it: -v is --verbose.
QCommandLineOption versionOption()
{
    return {{QStringLiteral("V"), QStringLiteral("version")},
            QStringLiteral("Displays version information.")};
}

const CommandInfo &infoOf(Command command)
{
    return kCommands[int(command)];
}

QString commandNames()
{
    QStringList names;
    for (const CommandInfo &info : kCommands)
        names << QString::fromLatin1(info.name);
    return names.join(QStringLiteral(", "));
}

QString parameterTable()
{
    QStringList rows;
    for (const sensor::ParameterInfo &p : sensor::parameters())
        rows << QStringLiteral("  %1  %2 %3;\n                       %4")
                    .arg(int(p.parameter))
                    .arg(QString::fromLatin1(p.name), -16)
                    .arg(QString::fromLatin1(p.description), rangeText(p.parameter));
    return rows.join(QLatin1Char('\n'));
}

QString rateList()
{
    QStringList rates;
    for (const int rate : sensor::BaudRates)
        rates << QString::number(rate);
    return rates.join(QStringLiteral(", "));
}

QString commandDescription(Command command)
{
    QString text = QString::fromUtf8(infoOf(command).description);
    switch (command) {
    case Command::Params:
        return text.arg(parameterTable());
    case Command::Address:
        return text.arg(sensor::LowestAddress).arg(sensor::HighestAddress);
    case Command::Scan:
        return text.arg(rateList());
    case Command::Ports:
        return text.arg(settingsFolder()).arg(serial::WindowPortCount);
    default:
        return text;
    }
}

QString programDescription()
{
    qsizetype width = 0;
    for (const CommandInfo &info : kCommands)
        width = std::max(width, qsizetype(qstrlen(info.syntax)));
    QString commands;
    for (const CommandInfo &info : kCommands)
        commands += QStringLiteral("  %1  %2\n")
                        .arg(QString::fromLatin1(info.syntax), -int(width))
                        .arg(QString::fromLatin1(info.summary));
    const modbus::RequestFrame reading = modbus::sealedFrame(
        modbus::readRegistersHead(1, sensor::MoistureRegister, sensor::ReadingRegisters));
    return QStringLiteral(R"(
Reads, logs, configures and finds HV7140K soil moisture and temperature sensors, Modbus RTU
slaves on a serial line. "hv7140k COMMAND --help" tells more of each command.

Commands:
%1
The line is 8 data bits, no parity, 1 stop bit. --port takes a device path (/dev/ttyUSB0, a
/dev/serial/by-id/... name), COMn as the window finds it (what %2/ports/COMn
points at, even when it is not there; /dev/ttyS<n-1> where there is no link), or
tcp://HOST:PORT for the RTU frames carried over TCP by a serial device server. Without --port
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
and is set aside.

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
        .arg(commands, settingsFolder())
        .arg(modbus::AnswerMargin.count())
        .arg(master::derivedTimeout(reading, sensor::DefaultBaudRate).count());
}

// A negative number is a value, never an option, but QCommandLineParser would read -500 as the
// options 5, 0 and 0. Marked, it passes as a word and is unmarked when read.
const QChar kNegativeMark(0x1F);

QStringList markNegativeNumbers(const QStringList &arguments)
{
    static const QRegularExpression negative(QStringLiteral("^-[0-9.]"));
    QStringList marked = arguments;
    for (qsizetype i = 1; i < marked.size(); ++i)
        if (negative.match(marked[i]).hasMatch())
            marked[i].prepend(kNegativeMark);
    return marked;
}

QString unmarked(QString text)
{
    if (text.startsWith(kNegativeMark))
        text.remove(0, 1);
    return text;
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    m_parser.addHelpOption();
    m_parser.addOption(versionOption());
    for (const OptionInfo &o : kOptions)
        m_parser.addOption(optionOf(o));
    if (!m_parser.parse(markNegativeNumbers(arguments)))
        refuse(m_parser.errorText() + QStringLiteral(" (hv7140k --help lists the options)"));

    const QStringList words = m_parser.positionalArguments();
    if (!words.isEmpty()) {
        for (const CommandInfo &info : kCommands)
            if (words.first() == QLatin1String(info.name))
                m_given = info.command;
        if (!m_given)
            refuse(QStringLiteral("unknown command \"%1\": the commands are %2")
                       .arg(unmarked(words.first()), commandNames()));
        m_command = *m_given;
        for (const QString &word : words.sliced(1))
            m_arguments << unmarked(word);
    }
    // Any help option, wherever it stands, asks for help alone: nothing is sent.
    if (m_parser.isSet(QStringLiteral("help")) || m_parser.isSet(QStringLiteral("help-all"))) {
        m_request = Request::Help;
        return;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        m_request = Request::Version;
        return;
    }
    if (!m_given)
        refuse(QStringLiteral("a command is missing: %1 (hv7140k --help tells more)")
                   .arg(commandNames()));
    for (const QString &name : m_parser.optionNames()) {
        for (const OptionInfo &o : kOptions)
            if (named(o, name) && !(o.commands & bit(m_command)))
                refuse(QStringLiteral("%1 does not take --%2 (hv7140k %1 --help lists its options)")
                           .arg(QString::fromLatin1(infoOf(m_command).name),
                                QString::fromLatin1(o.name)));
    }
}

namespace {

// Usage lines name the program, not the path it was started by.
QString namedProgram(QString help)
{
    const QString path = QCoreApplication::arguments().value(0);
    if (!path.isEmpty())
        help.replace(help.indexOf(path), path.size(), QStringLiteral("hv7140k"));
    return help;
}

} // namespace

QString CommandLine::helpText() const
{
    return namedProgram(parserHelpText());
}

QString CommandLine::parserHelpText() const
{
    QCommandLineParser parser;
    parser.addHelpOption();
    if (!m_given) {
        parser.addOption(versionOption());
        parser.setApplicationDescription(programDescription());
        parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."),
                                     QStringLiteral("command [arguments]"));
        // The line and device options; a command's own are in its help.
        for (const OptionInfo &o : kOptions)
            if (o.commands & (o.commands - 1))
                parser.addOption(optionOf(o));
        return parser.helpText();
    }
    const CommandInfo &info = infoOf(*m_given);
    parser.setApplicationDescription(QLatin1Char('\n') + commandDescription(*m_given));
    parser.addPositionalArgument(QString::fromLatin1(info.name), QString::fromUtf8(info.summary),
                                 QString::fromLatin1(info.syntax));
    for (const OptionInfo &o : kOptions)
        if (o.commands & bit(*m_given))
            parser.addOption(optionOf(o));
    return parser.helpText();
}

bool CommandLine::isSet(const QString &option) const
{
    return m_parser.isSet(option);
}

QString CommandLine::value(const QString &option) const
{
    return unmarked(m_parser.value(option));
}

std::optional<int> CommandLine::wholeNumber(const QString &option, int lowest, int highest) const
{
    if (!isSet(option))
        return std::nullopt;
    return cli::wholeNumber(value(option), QStringLiteral("--") + option, lowest, highest);
}

QStringList CommandLine::list(const QString &option) const
{
    QStringList items;
    for (const QString &item : value(option).split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty())
            refuse(QStringLiteral("--%1 has an empty item: \"%2\"").arg(option, value(option)));
        items << item.trimmed();
    }
    return items;
}

int wholeNumber(const QString &text, const QString &what, int lowest, int highest)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    bool ok = false;
    const qlonglong n = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok || n < lowest || n > highest)
        refuse(QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                   .arg(what)
                   .arg(lowest)
                   .arg(highest)
                   .arg(text));
    return int(n);
}

} // namespace cli
