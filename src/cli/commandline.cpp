// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "usageerror.h"

#include <QCoreApplication>
#include <algorithm>
#include <initializer_list>

namespace cli {

namespace {

// One row of the option table, from which the parser, the help and the check of a command's
// options are all made. Two rows may share a name when commands take it in different senses; the
// option field then tells them apart.
struct OptionInfo
{
    const char *name;
    const char *shortName; // empty for none
    const char *valueName; // empty for a switch
    const char *help;
    // The flag looked up in a command's option set; this, not the name, decides whether the
    // command takes the row.
    Option option;
};

// clang-format off
constexpr OptionInfo kOptions[] = {
    {"port", "p", "port", "The sensor's line: a device path, COMn, tcp://HOST:PORT or modbus-tcp://HOST[:PORT]. Default: the port in comm.set.", Option::Port},
    {"baud", "b", "rate", "Baud rate, 8N1 always. Default: the rate in comm.set for the port saved there, else 9600.", Option::Baud},
    {"station", "a", "n", "Station address of the sensor, 1 to 247. Default: 1. measure takes several, polled in turn: 1,2,5 or 1-4.", Option::Station},
    {"station", "a", "n", "Station addresses of the sensors, 1 to 247, polled in turn: 1,2,5 or 1-4. Default: 1.", Option::StationList},
    {"timeout", "t", "ms", "Time-out of each attempt, 1 to 60000 milliseconds. Default: derived from the baud rate.", Option::Timeout},
    {"retries", "r", "n", "Attempts after the first, 0 to 10. Default: 2 for reads and scan probes, 0 for writes.", Option::Retries},
    {"pause", "", "ms", "Keep the line quiet MS milliseconds after each exchange before the next request, 0 to 60000: for a slow sensor or a bus that needs it. Default: 0.", Option::Pause},
    {"warm-up", "", "ms", "Wait MS milliseconds after the port opens before the first request, 0 to 600000: for a sensor powered with the line. Default: 0.", Option::WarmUp},
    {"verbose", "v", "", "Every frame sent, every piece heard and every byte dropped, in hex with its time, and what a whole frame means, on standard error.", Option::Verbose},
    {"force", "", "", "Change the address even when a sensor answers at the new one already.", Option::Force},
    {"interval", "", "ms", "A reading every MS milliseconds, 1 to 86400000, until Ctrl+C or --count; for publish a round of the stations, default 10000; for soil sample the readings' interval, default 1000.", Option::Interval},
    {"count", "", "n", "N readings, then end; for publish N rounds of the stations.", Option::Count},
    {"csv", "", "", "Rows as CSV: time,port,station,moisture_percent,temperature_celsius,status,detail; for params index,name,register,value,unit.", Option::Csv},
    {"json", "", "", "Rows as JSON, one object per line; for params one array; for scan an object per find.", Option::Json},
    {"output", "o", "file", "Append the rows to FILE, each synced to the disk; the header only into a new or empty file.", Option::Output},
    {"no-header", "", "", "No header row.", Option::NoHeader},
    {"dry-run", "", "", "Print the requests of params set or restore instead of sending them.", Option::DryRun},
    {"read-points", "", "", "Read RA and RB from the sensor at each point, once you confirm it.", Option::ReadPoints},
    {"write", "", "", "Write LA and OF to the sensor, each checked like params set.", Option::Write},
    {"ports", "", "list", "Only these ports, comma-separated: device paths, COMn or modbus-tcp://HOST[:PORT].", Option::Ports},
    {"bauds", "", "list", "Only these rates, comma-separated.", Option::Bauds},
    {"broker", "", "url", "The MQTT broker: mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (TLS, 8883).", Option::Broker},
    {"gateway-id", "", "id", "Who the gateway is on the broker, in its client id, availability topic and Home Assistant's ids: letters, digits, - and _. Default: the host's name, - and the line's name.", Option::GatewayId},
    {"client-id", "", "id", "The gateway's MQTT client id. Default: hv7140k- and the gateway's id.", Option::ClientId},
    {"username", "", "name", "The user at the broker; the password comes from --password-file or HV7140K_MQTT_PASSWORD.", Option::Username},
    {"password-file", "", "file", "The broker password, the first line of FILE (which only its owner should read).", Option::PasswordFile},
    {"cafile", "", "file", "The CA certificate of an mqtts:// broker. Default: the system's store.", Option::Cafile},
    {"insecure", "", "", "TLS without checking the broker's host name: for a test bench only.", Option::Insecure},
    {"topic-prefix", "", "prefix", "Topics start with it. Default: hv7140k.", Option::TopicPrefix},
    {"name", "", "list", "Names of the stations for topics and Home Assistant: 1=10cm,2=30cm.", Option::Name},
    {"discovery-prefix", "", "prefix", "Home Assistant's discovery prefix. Default: homeassistant.", Option::DiscoveryPrefix},
    {"no-discovery", "", "", "No Home Assistant discovery configs.", Option::NoDiscovery},
    {"stale-after", "", "s", "Home Assistant shows a sensor's values unavailable once they are S seconds old, 0 never. Default: three intervals, at least 30.", Option::StaleAfter},
    {"retain-state", "", "", "States and line health retained by the broker, so that Home Assistant shows the last ones at once after its own restart.", Option::RetainState},
    {"remove-discovery", "", "", "Take the stations' configs out of Home Assistant (empty retained messages), then end; nothing is polled.", Option::RemoveDiscovery},
    {"spool", "", "folder", "Keep readings the broker has not acknowledged in FOLDER, across restarts.", Option::Spool},
    {"spool-max", "", "n", "At most N readings waiting, in memory and in the spool's file; past it the oldest are dropped. Default: 100000.", Option::SpoolMax},
    {"soil", "", "files", "Calibrations from soil fit: CAL.json for the station it names, or 1=a.json,2=b.json; adds moisture_calibrated_percent and calibrated_range.", Option::Soil},
    {"samples", "", "file", "soil sample: the samples file the sample is appended to, a CSV created with its header when new.", Option::Samples},
    {"reference", "", "vwc", "soil sample: the reference volumetric water content, percent.", Option::Reference},
    {"wet-g", "", "g", "soil sample: the core's wet mass in grams; with --dry-g and --volume-cm3 instead of --reference.", Option::WetG},
    {"dry-g", "", "g", "soil sample: the core's mass in grams after drying at 105 °C.", Option::DryG},
    {"volume-cm3", "", "v", "soil sample: the core's volume in cm³.", Option::VolumeCm3},
    {"settle", "", "s", "soil sample: give up after S seconds without a stable reading, 1 to 86400. Default: 120.", Option::Settle},
    {"note", "", "text", "soil sample: a note kept with the sample.", Option::Note},
    {"model", "", "model", "soil fit: linear or quadratic. Default: linear.", Option::Model},
    {"out", "", "file", "soil fit: the calibration file to write, JSON.", Option::Out},
    {"plot", "", "file", "soil fit: draw the samples, the fitted curve and the 1:1 line into FILE, a PNG.", Option::Plot},
    {"stations", "", "list", "Where station 250 gets no answer, ask these stations one by one: 1-35 sweeps every address a sensor takes.", Option::Stations},
};
// clang-format on

QCommandLineOption optionOf(const OptionInfo &o)
{
    // The short name goes in front of the long one, so help shows -p before --port. An empty
    // valueName makes the option a switch that takes no value.
    QStringList names{QString::fromLatin1(o.name)};
    if (*o.shortName != '\0')
        names.prepend(QString::fromLatin1(o.shortName));
    return {names, QString::fromUtf8(o.help), QString::fromLatin1(o.valueName)};
}

// Both spellings count, since the parser reports an option as it was typed: p for -p, port for
// --port.
bool named(const OptionInfo &o, const QString &name)
{
    return name == QLatin1String(o.name) || name == QLatin1String(o.shortName);
}

// An option the commands take in more than one sense (--station, one or several) is told to the
// parser once.
bool firstOfItsName(const OptionInfo &o)
{
    // Compares addresses, not contents: the search stops at the first row of that name, and only
    // that row is its own result. For the StationList row it stops at the Station row above, so
    // the answer is false. The argument must therefore be a reference into kOptions; a copy would
    // never match.
    return std::find_if(std::begin(kOptions), std::end(kOptions), [&o](const OptionInfo &other) {
               return qstrcmp(other.name, o.name) == 0;
           }) == &o;
}

bool takenBy(const CommandEntry &entry, const OptionInfo &o)
{
    // The set is a bit mask, so any bit left after the mask means the command takes this row.
    return entry.options & optionSet({o.option});
}

// Taken by more than one command: an option of the line or the device.
bool shared(std::span<const CommandEntry *const> commands, const OptionInfo &o)
{
    // Counts rows, not names: commands that take --station in different senses are counted apart.
    return std::count_if(commands.begin(), commands.end(),
                         [&o](const CommandEntry *entry) { return takenBy(*entry, o); }) > 1;
}

// -V as mbpoll and most tools of the field have it: -v is --verbose.
QCommandLineOption versionOption()
{
    return {{QStringLiteral("V"), QStringLiteral("version")},
            QStringLiteral("Displays version information.")};
}

// A negative number is a value, never an option, but QCommandLineParser would read -500 as the
// options 5, 0 and 0. Marked, it passes as a word and is unmarked when read.
const QChar kNegativeMark(0x1F);

// Only ASCII digits count, while QChar::isDigit would also accept those of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Marks each word that starts with a minus followed by a digit or a point. -500 and -.5 are
// marked; -p, --port and a lone - stay as they are. The loop starts at 1 because word 0 is the
// program. Whatever reads a word or value back from the parser must pass it through unmarked, or
// the mark ends up in numbers and messages.
QStringList markNegativeNumbers(const QStringList &arguments)
{
    QStringList marked = arguments;
    for (qsizetype i = 1; i < marked.size(); ++i) {
        const QString &word = marked[i];
        if (word.size() > 1 && word[0] == u'-' && (isDigit(word[1]) || word[1] == u'.'))
            marked[i].prepend(kNegativeMark);
    }
    return marked;
}

// Takes off one mark at most and returns other text unchanged, so it can be used on every word,
// negative or not.
QString unmarked(QString text)
{
    if (text.startsWith(kNegativeMark))
        text.remove(0, 1);
    return text;
}

} // namespace

// Parses the words, finds the command, then settles what is asked. The order decides which
// complaint or answer wins: a parse error or an unknown command is refused even beside --help,
// help comes before version, and only a run needs a command and has its options checked. With
// --help and no command, m_given stays unset and the general help is shown.
CommandLine::CommandLine(const QStringList &arguments,
                         std::span<const CommandEntry *const> commands)
    : m_commands(commands)
{
    m_parser.addHelpOption();
    m_parser.addOption(versionOption());
    // The parser accepts a name only once, so the second --station row is left out here. Which
    // sense applies is settled later by the command's own option set.
    for (const OptionInfo &o : kOptions)
        if (firstOfItsName(o))
            m_parser.addOption(optionOf(o));
    // parse reports an error and returns, where process would print it and end the program itself;
    // refuse can then lead to the tool's own exit status.
    if (!m_parser.parse(markNegativeNumbers(arguments)))
        refuse(m_parser.errorText() + QStringLiteral(" (hv7140k --help lists the options)"));

    const QStringList words = m_parser.positionalArguments();
    if (!words.isEmpty()) {
        for (const CommandEntry *entry : m_commands)
            if (words.first() == QLatin1String(entry->name))
                m_given = entry;
        if (!m_given)
            refuse(QStringLiteral("unknown command \"%1\": the commands are %2")
                       .arg(unmarked(words.first()), commandNames()));
        // The first word is the command; the rest become its arguments with their marks removed,
        // so a negative number reads as it was typed.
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
    // The parser knows the options of all commands, so those foreign to this one are caught here.
    // A name is accepted when at least one of its rows is taken: for a command that takes only
    // StationList, -a fits the Station row, which is not taken, and then the StationList row,
    // which is.
    for (const QString &name : m_parser.optionNames()) {
        const auto isNamed = [&name](const OptionInfo &o) { return named(o, name); };
        const auto taken = [this, &name](const OptionInfo &o) {
            return named(o, name) && takenBy(*m_given, o);
        };
        // Finds the first row of that name, used only to give the long name in the message: a
        // refused -p is reported as --port.
        const auto *option = std::find_if(std::begin(kOptions), std::end(kOptions), isNamed);
        if (option != std::end(kOptions) &&
            std::none_of(std::begin(kOptions), std::end(kOptions), taken))
            refuse(QStringLiteral("%1 does not take --%2 (hv7140k %1 --help lists its options)")
                       .arg(QString::fromLatin1(m_given->name), QString::fromLatin1(option->name)));
    }
}

namespace {

// Usage lines name the program, not the path it was started by.
QString namedProgram(QString help)
{
    // Qt's usage line starts with argument 0, and only its first occurrence in the text is
    // replaced. An empty path is left alone, because it would be found at position 0 and the name
    // inserted in front of the whole text.
    const QString path = QCoreApplication::arguments().value(0);
    if (!path.isEmpty())
        help.replace(help.indexOf(path), path.size(), QStringLiteral("hv7140k"));
    return help;
}

} // namespace

// programDescription is a function so that its text is made only for the general help; a command's
// help uses the description of its own entry.
QString CommandLine::helpText(QString (*programDescription)()) const
{
    return namedProgram(parserHelpText(programDescription));
}

QString CommandLine::parserHelpText(QString (*programDescription)()) const
{
    // A fresh parser, because m_parser holds the options of every command and its help would list
    // them all. This one parses nothing and only lays out the text.
    QCommandLineParser parser;
    parser.addHelpOption();
    if (!m_given) {
        parser.addOption(versionOption());
        parser.setApplicationDescription(programDescription());
        parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."),
                                     QStringLiteral("command [arguments]"));
        // The line and device options; a command's own are in its help.
        for (const OptionInfo &o : kOptions)
            if (firstOfItsName(o) && shared(m_commands, o))
                parser.addOption(optionOf(o));
        return parser.helpText();
    }
    // The leading newline sets the description apart from the usage line above it.
    parser.setApplicationDescription(QLatin1Char('\n') + m_given->description());
    parser.addPositionalArgument(QString::fromLatin1(m_given->name),
                                 QString::fromUtf8(m_given->summary),
                                 QString::fromLatin1(m_given->syntax));
    // Rows are chosen by the command's set, not by firstOfItsName, so --station is explained in
    // the sense this command takes it. A set should hold only one of the rows that share a name:
    // the parser would turn down the second.
    for (const OptionInfo &o : kOptions)
        if (takenBy(*m_given, o))
            parser.addOption(optionOf(o));
    return parser.helpText();
}

QString CommandLine::commandNames() const
{
    QStringList names;
    for (const CommandEntry *entry : m_commands)
        names << QString::fromLatin1(entry->name);
    return names.join(QStringLiteral(", "));
}

bool CommandLine::isSet(const QString &option) const
{
    return m_parser.isSet(option);
}

// An option given more than once yields its last value. One that was not given yields an empty
// text, since the table sets no defaults in the parser; ask isSet where the difference matters.
QString CommandLine::value(const QString &option) const
{
    return unmarked(m_parser.value(option));
}

// Nothing means only that the option was not given, which leaves the default to the caller. A
// value that is malformed or out of range is refused, never treated as absent.
std::optional<int> CommandLine::wholeNumber(const QString &option, int lowest, int highest) const
{
    if (!isSet(option))
        return std::nullopt;
    // The cli:: is needed: inside the class, the member of the same name hides the free function.
    return cli::wholeNumber(value(option), QStringLiteral("--") + option, lowest, highest);
}

// Splits at commas, trims each item and keeps order and duplicates: "1, 2,5" gives 1, 2 and 5,
// while "1,,2" or a trailing comma is refused. An option that was not given has an empty value,
// which splits into one empty item and is refused too, so check isSet first.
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

// Checks the form first, then the value. Only digits with an optional minus in front pass; "+5", "
// 5", "5.0", a lone minus and an empty text are all refused, although toLongLong alone would
// accept the first two.
int wholeNumber(const QString &text, const QString &what, int lowest, int highest)
{
    const QStringView digits = QStringView(text).sliced(text.startsWith(u'-') ? 1 : 0);
    const bool whole = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), isDigit);
    bool ok = false;
    // Read in 64 bits so that the range check sees the true number: 4294967297 cut to 32 bits
    // would become 1 and pass as a station. A number too long even for 64 bits leaves ok false, as
    // does a text of the wrong form, which is not converted at all.
    const qlonglong n = whole ? text.toLongLong(&ok) : 0;
    // The typed text is filled in last, so a %1 inside it is not taken for a place to fill.
    if (!ok || n < lowest || n > highest)
        refuse(QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                   .arg(what)
                   .arg(lowest)
                   .arg(highest)
                   .arg(text));
    // The cast loses nothing, because n now lies between two int limits.
    return int(n);
}

} // namespace cli
