// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "about/about.h"
#include "boundednumber.h"
#include "meaning/frametext.h"
#include "sensor.h"
#include "serial/portnames.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// Turns the command line into one SimOptions and holds the long help text that goes with it.
// readOptions registers the options, lets the parser read the arguments, then fills the result
// field by field: numbers go through number with their range, while stations, port names and TCP
// addresses have parsers of their own. A bad value or a clash of options ends in fail, which exits
// the process, so a SimOptions that is returned has passed these checks. Clashes are tested
// against fields already filled, so the order of the steps in readOptions matters.
const char kDescription[] = R"(
A simulated HV7140K soil moisture and temperature sensor: a Modbus RTU slave to try out and
test hv7140k-tool without the hardware. Given several stations, it simulates as many sensors
on one line, a soil profile.

LINE
  By default the simulator opens a pseudo-terminal and prints "listening on" and the path of
  its slave side: open that path as a serial port. --link COMn also makes ports/COMn in the
  tool's settings folder point at it, so that the tool finds the simulator as port COMn;
  the link is removed when the simulator ends, on Ctrl+C and SIGTERM too. The settings
  folder is $XDG_CONFIG_HOME/hv7140k-tool, here %1.
  --device serves a real serial port instead, e.g. to stand in for a sensor on an RS-485
  line.
  --tcp [HOST:]PORT listens on TCP instead (HOST 127.0.0.1 unless given, PORT 0 for any free
  one) and prints "listening on tcp://HOST:PORT", like a serial device server that carries
  the line's bytes over TCP. Every connection is a station on one shared bus: what one sends
  reaches the sensor and every other connection, and the sensor's replies reach them all, so
  a listener overhears the others' conversations.
  --modbus-tcp [HOST:]PORT listens on TCP as a Modbus TCP gateway to the line does and prints
  "listening on modbus-tcp://HOST:PORT": each transaction goes to the sensors as the RTU frame
  it stands for, its unit id as the station, and the first good reply comes back with the
  transaction's id and without its CRC. A reply with a bad CRC is not passed on, nor is a
  transaction no sensor answers answered; a header of another protocol closes the connection.
  One transaction is served at a time: a newer one takes the place of one still unanswered.
  A pseudo-terminal carries bytes whatever rate its ends are set to; with --strict-baud the
  simulator ignores frames sent while the other end is set to another rate than --baud, as a
  sensor hears only garbage then.
  Bytes go out no faster than the baud rate carries them (8N1, ten bits a character), after a
  processing delay. A request ends after 3.5 characters of silence (1.75 ms above 19200 baud).
  Frames with a bad CRC or for a station no sensor has get no reply, as on a shared bus.
  Every request (rx) and reply (tx) is printed in hex with a time stamp; lines with -- tell
  why a frame got no reply and which faults shaped a reply.

MODBUS
  Function 3 reads holding registers; function 6 writes one and is answered with the echo of
  the request; other functions get exception 01. A read of 1 to 125 registers that reaches
  past register 8 gets exception 02, a count of 0 or above 125 exception 03.
  Reads addressed to station 250 are answered by every sensor whatever its station, each
  with its own address in the reply; see PROFILE.

REGISTERS
  read (function 3)
    0          moisture, hundredths of a percent
    1          temperature, hundredths of a degree Celsius, two's complement
    2 to 7     parameters 0 to 5
    8          the PT100 resistance the sensor measures, hundredths of an ohm. The tool reads
               parameter 6 at this register too: what it gets there is the resistance.
  write (function 6)
    0x0A00 + 2 x i   parameter i, 0 to 6
    0x0B00           the station address, 1 to 247, other values exception 03, and so
                     does an address another sensor on the line has. The echo leaves from
                     the old address; the new one applies from the next request.
  parameters, with their values at start
%2
  The moisture offset is in two's complement. A hardware range other than 1, 2 or 3 gets
  exception 03.

PHYSICS
  At the first station the soil drifts slowly around --moisture and --temperature: moisture
  within 3.5 percentage points, temperature within 1.7 degrees, on waves some minutes long
  with a faster ripple. For the stations below it see PROFILE.
  --seed chooses where on the waves a run starts: one seed always gives the same course.
  --wetted S stands for soil just watered instead, as when reference samples are taken: its
  moisture runs down from 5 points above --moisture to it over S seconds as the water
  spreads, then holds still; the temperature stays at --temperature.
  Moisture reported = min(max(M x P0 / 10000 + P1 / 100, P3 / 100), P2 / 100) percent, with
  M the soil moisture cut off at the full scale of the hardware range (Pi: parameter i).
  Temperature: the PT100 has R = 100 ohm x (1 + 0.00385 x T). The sensor measures
  R_meas = gain x R + offset (--pt100-gain, --pt100-offset), to a hundredth of an ohm,
  corrects it to R_corr = P4 / 10000 x R_meas + (P5 - 5000) / 100 ohm and reports the
  temperature of R_corr. So out of the box it reads somewhat high; a two-point calibration
  with the tool (true resistances at two temperatures against the sensor's register 8)
  gives P4 and P5 that make it report the true temperature.

PROFILE
  --station 1,2,3 (or 1-3, or 1-3,7) puts several sensors on the one line, a soil profile:
  the first station the shallowest, each next one a layer deeper. Each sensor has registers
  of its own and answers only the requests to its own station. Each layer down is 3
  percentage points moister, and the temperature's swing reaches it weaker and later, the
  faster ripple weaker still: heat soaks into the soil as a damped, delayed wave. The drift
  follows the one course of --seed at every depth.
  An address change moves only the sensor written to. An address another sensor on the line
  has gets exception 03 (illegal data value) and changes nothing: two sensors at one address
  would answer every request to it together, and could never be told apart again.
  A read addressed to station 250 is answered by every sensor, from the top of the profile
  down, each reply whole and right after the one before. On a real bus the replies would
  overlap and garble; either way a master sees more than one answer.

FAULTS (--fault, may be given several times)
  KIND[=ARG]      in every reply
  KIND[=ARG]/N    in every Nth reply
  KIND[=ARG]@P    in each reply with probability P (0 to 1), drawn from --seed
  kinds:
    silent            no reply
    bad-crc           the last CRC byte inverted
    split=MS          the reply in two halves, MS milliseconds apart (0 to 60000, default 20)
    noise=N           N random bytes before the reply (1 to 256, default 3)
    late=MS           the reply MS milliseconds later (0 to 60000, default 500)
    exception=CODE    the exception reply with CODE instead (1 to 255, default 4)
  Faults shape every sensor's replies alike; N counts the replies of all sensors together.
  e.g. --fault bad-crc/5 --fault late=300@0.1)";

// "    5  temperature offset OF     5000 = 0.00 Ω": each parameter as a sensor starts with it.
QString parameterTable()
{
    // The values are read from a newly made Sensor rather than listed here, so the help follows
    // any change to what a sensor starts with.
    const Sensor fresh(modbus::LowestStation, {});
    QStringList rows;
    for (const sensor::ParameterInfo &info : sensor::parameters()) {
        const std::uint16_t raw = fresh.parameter(info.parameter);
        const QString value = meaning::parameterValueText(info.parameter, raw);
        // A width of -24 pads the name on the right and 5 pads the number on the left, so the
        // columns line up; 65535, the largest raw value, just fills its five places. The part from
        // the equals sign on is left out when the readable text would only repeat the raw number.
        rows << QStringLiteral("    %1  %2 %3%4")
                    .arg(int(info.parameter))
                    .arg(meaning::parameterName(info.parameter), -24)
                    .arg(raw, 5)
                    .arg(value == QString::number(raw) ? QString() : QStringLiteral(" = ") + value);
    }
    return rows.join(QLatin1Char('\n'));
}

// Callers rely on this not returning: number dereferences its optional right after the check, and
// stationList narrows to eight bits without testing again.
[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "hv7140k-sim: %s\n", qPrintable(why));
    std::exit(2);
}

// The ranges marked true belong to the options that readOptions casts to integer types; the others
// stay doubles. Each range is used twice, for the help text and for the check in number.
constexpr NumberRange kBaudRates{50, 4000000, true};
constexpr NumberRange kDelays{0, 60000, true};
// The upper end is 2^32 - 1, the largest std::uint32_t, so the cast of the seed cannot overflow,
// and a double holds it exactly.
constexpr NumberRange kSeeds{0, 4294967295.0, true};
constexpr NumberRange kMoistures{0, 100};
// In seconds, so the longest wetting is one day.
constexpr NumberRange kWettings{0, 86400};
constexpr NumberRange kTemperatures{-50, 200};
constexpr NumberRange kPt100Gains{0.5, 1.5};
constexpr NumberRange kPt100Offsets{-50, 50};

// The name comes without its dashes, which are added only for the error message. For an option not
// given, parser.value yields the registered default, so defaults pass the same check: one outside
// its range would stop each start that leaves the option out.
double number(const QCommandLineParser &parser, const QString &name, NumberRange range)
{
    QString error;
    const std::optional<double> value =
        boundedNumber(QStringLiteral("--") + name, parser.value(name), range, &error);
    if (!value)
        fail(error);
    return *value;
}

// 5, 1,2,3, 1-4 or 1-3,7. A station given twice is refused: two sensors at one address would
// answer every request to it together.
QList<std::uint8_t> stationList(const QString &text)
{
    // At most three digits a number, so toInt cannot overflow. An empty text still splits into one
    // empty part, which does not match and is refused, so the returned list has at least one
    // station.
    static const QRegularExpression item(QStringLiteral("^([0-9]{1,3})(?:-([0-9]{1,3}))?$"));
    QList<std::uint8_t> stations;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = item.match(part.trimmed());
        const int first = m.captured(1).toInt();
        // A single station is a range of one: "7" gives first and last 7, "1-3" gives 1 and 3.
        const int last = m.hasCaptured(2) ? m.captured(2).toInt() : first;
        // Without a match both numbers are 0 from the empty captures; the error is raised here,
        // before they are used. A backward range such as 3-1 is refused too, as the loop below
        // would silently add nothing for it.
        if (!m.hasMatch() || first < modbus::LowestStation || last < first ||
            last > modbus::HighestStation)
            fail(QStringLiteral("--station takes stations from %1 to %2 and ranges such as 5, "
                                "1,2,3 or 1-3,7, not \"%3\"")
                     .arg(modbus::LowestStation)
                     .arg(modbus::HighestStation)
                     .arg(part));
        for (int station = first; station <= last; ++station) {
            // Checked against the whole list so far, so overlapping ranges are caught as well:
            // 1-3,2 fails at the second 2.
            if (stations.contains(std::uint8_t(station)))
                fail(QStringLiteral("--station names station %1 twice: each sensor on a line "
                                    "needs an address of its own")
                         .arg(station));
            stations << std::uint8_t(station);
        }
    }
    return stations;
}

QString portName(const QString &text)
{
    // The first digit cannot be 0, so COM0 and COM05 are refused while com12 is accepted and
    // becomes COM12.
    static const QRegularExpression pattern(QStringLiteral("^COM[1-9][0-9]*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!pattern.match(text).hasMatch())
        fail(QStringLiteral("--link wants a port name such as COM1, not \"%1\"").arg(text));
    return text.toUpper();
}

// PORT or HOST:PORT, the host an IP address or localhost, of the option given.
void readTcpAddress(const QString &option, const QString &text, SimOptions &o)
{
    // The last colon separates the port, since an IPv6 host has colons of its own: [::1]:5020
    // splits into [::1] and 5020. With no colon the index is -1, the host keeps its default, and
    // the port is read from position 0, the whole text.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? o.tcpHost : text.first(colon);
    // QHostAddress takes an IPv6 address without the brackets, so [::1] becomes ::1.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.sliced(1, host.size() - 2);
    // QHostAddress parses addresses and looks up no names, so this one name is translated by hand;
    // any other is refused below.
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    bool ok = false;
    const uint port = text.sliced(colon + 1).toUInt(&ok);
    // An empty host, as in ":5020", makes a null QHostAddress and is refused. The port was read as
    // a wider uint so that 65536 is seen as too large here instead of wrapping to 0 in the cast
    // below.
    if (!ok || port > 65535 || QHostAddress(host).isNull())
        fail(QStringLiteral("--%1 wants PORT or HOST:PORT, HOST an IP address and PORT 0 to "
                            "65535, not \"%2\"")
                 .arg(option, text));
    o.tcpHost = host;
    // Port 0 still sets the optional. Whether TCP was asked for is told by the optional having a
    // value, not by the number in it.
    o.tcpPort = quint16(port);
}

} // namespace

// Works in two stages: every option is registered before parser.process runs, as that call ends
// the program on an option it does not know; the values are then checked and stored.
SimOptions readOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    // The two-argument form of arg fills %1 and %2 in one pass, so a percent sign and digit in the
    // folder's path are not taken for a place marker. In the help text itself, a percent sign
    // followed by a digit would be.
    parser.setApplicationDescription(
        QString::fromUtf8(kDescription).arg(serial::settingsFolder(), parameterTable()));
    parser.addHelpOption();
    // Registered by hand instead of with addVersionOption, because the text printed comes from
    // about::versionText.
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    // The range given here only adds a sentence to the help. It is enforced when the value is read
    // through number, which must be given the same constant.
    const auto option = [&parser](const char *name, const char *help, const char *valueName,
                                  const char *value = nullptr,
                                  std::optional<NumberRange> range = std::nullopt) {
        QString text = QString::fromUtf8(help);
        if (range)
            text += QStringLiteral(" Range: %1.").arg(rangeText(*range));
        if (value)
            text += QStringLiteral(" Default: %1.").arg(QLatin1String(value));
        QCommandLineOption o(QString::fromLatin1(name), text, QString::fromLatin1(valueName));
        // A default makes value() return it, but isSet() stays false until the option is on the
        // command line. The options tested with isSet below are registered without one.
        if (value)
            o.setDefaultValue(QString::fromLatin1(value));
        parser.addOption(o);
    };
    option("station",
           "Station addresses of the sensors on the line, from the shallowest down: 5, 1,2,3, "
           "1-4 or 1-3,7, each 1 to 247 and given once; see PROFILE.",
           "list", "1");
    option("baud", "Baud rate of the line.", "rate", "9600", kBaudRates);
    option("delay", "Processing delay before a reply, milliseconds.", "ms", "5", kDelays);
    option("device", "Serve this serial port instead of a pseudo-terminal.", "path");
    option("link", "Make ports/COMn in the tool's settings folder point at the line.", "COMn");
    option("tcp", "Listen on TCP instead of a pseudo-terminal; see LINE.", "[host:]port");
    option("modbus-tcp", "Listen on TCP as a Modbus TCP gateway; see LINE.", "[host:]port");
    // An empty value name makes this a flag that takes no argument; the others each take one.
    option("strict-baud", "Ignore frames sent at another rate than --baud; see LINE.", "");
    option("seed", "Seed of the soil's drift and of faults drawn by chance.", "n", "1", kSeeds);
    option("moisture", "Mean soil moisture, percent.", "percent", "35", kMoistures);
    option("temperature", "Mean soil temperature, degrees Celsius.", "celsius", "20",
           kTemperatures);
    option("pt100-gain", "Gain error of the sensor's resistance measurement.", "g", "1.003",
           kPt100Gains);
    option("pt100-offset", "Offset error of the sensor's resistance measurement, ohm.", "ohm",
           "0.2", kPt100Offsets);
    option("wetted", "The soil was just watered and settles over this time; see PHYSICS.",
           "seconds");
    option("fault", "A fault in the replies, KIND[=ARG][/N|@P]; see FAULTS.", "fault");
    parser.process(app);
    // Comes before the values are checked, so --version prints its text even beside a value that
    // would be refused, such as --baud 0.
    if (parser.isSet(version)) {
        std::puts(about::versionText().toLocal8Bit().constData());
        std::exit(EXIT_SUCCESS);
    }

    SimOptions o;
    o.stations = stationList(parser.value(QStringLiteral("station")));
    o.baud = static_cast<int>(number(parser, QStringLiteral("baud"), kBaudRates));
    o.processingDelay = std::chrono::milliseconds(
        static_cast<int>(number(parser, QStringLiteral("delay"), kDelays)));
    o.seed = static_cast<std::uint32_t>(number(parser, QStringLiteral("seed"), kSeeds));
    o.meanSoil.moisturePercent = number(parser, QStringLiteral("moisture"), kMoistures);
    o.meanSoil.temperatureCelsius = number(parser, QStringLiteral("temperature"), kTemperatures);
    // Left unset, the soil drifts; number may not be called then, as there is no default and an
    // empty text is no number.
    if (parser.isSet(QStringLiteral("wetted")))
        o.wetting =
            std::chrono::duration<double>(number(parser, QStringLiteral("wetted"), kWettings));
    o.pt100.gain = number(parser, QStringLiteral("pt100-gain"), kPt100Gains);
    o.pt100.offsetOhm = number(parser, QStringLiteral("pt100-offset"), kPt100Offsets);
    // values() returns one text for each time the option was given, in that order, and the list of
    // faults keeps it.
    for (const QString &text : parser.values(QStringLiteral("fault"))) {
        QString error;
        const std::optional<Fault> fault = parseFault(text, &error);
        if (!fault)
            fail(error);
        o.faults.append(*fault);
    }
    // Empty when the option is absent, which the checks below take as no device. It must be stored
    // before them.
    o.device = parser.value(QStringLiteral("device"));
    if (parser.isSet(QStringLiteral("link"))) {
        if (!o.device.isEmpty())
            fail(QStringLiteral("--link is for the pseudo-terminal, not with --device"));
        o.portName = portName(parser.value(QStringLiteral("link")));
    }
    // The order matters for the clash test: --tcp sets tcpPort in the first round, so --modbus-tcp
    // in the second finds it set and fails.
    for (const QString &tcp : {QStringLiteral("tcp"), QStringLiteral("modbus-tcp")}) {
        if (!parser.isSet(tcp))
            continue;
        if (!o.device.isEmpty() || !o.portName.isEmpty() || o.tcpPort)
            fail(QStringLiteral("--%1 listens instead of a line: not with --device, --link, --tcp "
                                "or --modbus-tcp")
                     .arg(tcp));
        readTcpAddress(tcp, parser.value(tcp), o);
        // Reached at most once with success, so it names the one TCP option given.
        o.modbusTcp = tcp == QLatin1String("modbus-tcp");
    }
    o.strictBaud = parser.isSet(QStringLiteral("strict-baud"));
    // Tested last, when both device and tcpPort are final. It goes with --link, which still uses
    // the pseudo-terminal.
    if (o.strictBaud && (!o.device.isEmpty() || o.tcpPort))
        fail(QStringLiteral(
            "--strict-baud is for the pseudo-terminal, not with --device, --tcp or --modbus-tcp"));
    return o;
}

} // namespace sim
