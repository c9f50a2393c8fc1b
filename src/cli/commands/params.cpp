// SPDX-License-Identifier: GPL-3.0-or-later
#include "params.h"

#include "cli/exitstatus.h"
#include "cli/outcometext.h"
#include "cli/parametertext.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "cli/verifiedwrite.h"
#include "fieldtext/fieldnumber.h"
#include "files/wholefile.h"
#include "meaning/frametext.h"
#include "modbus/hextext.h"
#include "modbus/rtubytes.h"
#include "parameterfile.h"
#include "sensor/reading.h"
#include "sensor/registermap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <variant>

namespace cli {

using sensor::Parameter;

namespace {

// "1: 100 %, 2: 50 %, 3: 25 %": the full scales the hardware range's codes stand for.
QString fullScales()
{
    const sensor::ParameterInfo &range = sensor::parameterInfo(Parameter::HardwareRange);
    QStringList scales;
    for (std::uint16_t code = range.lowest; code <= range.highest; ++code)
        scales << QStringLiteral("%1: %2 %").arg(code).arg(sensor::fullScalePercent(code));
    return scales.join(QStringLiteral(", "));
}

// Lays out two lines per parameter for the help: number, name and meaning, then the range below.
// The name is padded to 16 characters so that the meanings line up; the hardware range also gets
// its full scales.
QString parameterTable()
{
    QStringList rows;
    for (const sensor::ParameterInfo &p : sensor::parameters())
        rows << QStringLiteral("  %1  %2 %3;\n                       %4%5")
                    .arg(int(p.parameter))
                    .arg(QString::fromLatin1(p.name), -16)
                    .arg(meaning::parameterName(p.parameter), rangeText(p.parameter),
                         p.parameter == Parameter::HardwareRange
                             ? QStringLiteral(" (%1)").arg(fullScales())
                             : QString());
    return rows.join(QLatin1Char('\n'));
}

// clang-format off
constexpr const char *kHelp = R"(Reads the seven parameters in one request and prints each: its number, name, register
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
%1)";
// clang-format on

QString description()
{
    // The table goes in at %1, on the last line of kHelp. The other percent signs in that text
    // have no digit after them and so stay as they are; a new one followed by a digit could be
    // taken for a marker.
    return QString::fromUtf8(kHelp).arg(parameterTable());
}

QString parameterNames()
{
    QStringList names;
    for (const sensor::ParameterInfo &info : sensor::parameters())
        names << QString::fromLatin1(info.name);
    return names.join(QStringLiteral(", "));
}

// The seven registers read in one request: the six parameters, then the PT100 resistance where
// the hardware range would be. What went wrong is told when they cannot be read.
std::variant<QList<std::uint16_t>, ExitStatus> readParameters(Session &session)
{
    const LineOptions &line = session.options();
    const master::Request read = line.read(modbus::readRegistersHead(
        line.station, std::uint16_t(sensor::parameterReadOffset(0)), sensor::ParameterCount));
    const master::Outcome outcome = session.exchange(read);
    // The failure is told here, so a caller that finds an ExitStatus in the variant has only to
    // return it.
    if (!outcome.answered()) {
        session.tell(QStringLiteral("the parameters could not be read: ") +
                     failureText(read, outcome));
        return exitStatusOf(outcome);
    }
    // The position in the list is the parameter's number, as the request starts at parameter 0:
    // printText, printTable, save and restore index it that way.
    QList<std::uint16_t> registers;
    for (int i = 0; i < sensor::ParameterCount; ++i)
        registers << modbus::replyRegister(outcome.reply(), i);
    return registers;
}

void printText(const QList<std::uint16_t> &registers)
{
    // The header uses the rows' widths, 16 for the name, set to the left, and 8 for the register,
    // set to the right; a change here needs the same in the rows below.
    printLine(QStringLiteral("#  %1 %2  value")
                  .arg(QStringLiteral("name"), -16)
                  .arg(QStringLiteral("register"), 8));
    for (const sensor::ParameterInfo &info : sensor::parameters()) {
        const int i = int(info.parameter);
        const std::uint16_t raw = registers[i];
        const QString row = QStringLiteral("%1  %2 ").arg(i).arg(QLatin1String(info.name), -16);
        // The register at the hardware range's place holds another quantity, so the register
        // column gets a dash and the raw value is shown as a resistance, not as a range code.
        if (sensor::parameterReadable(i))
            printLine(row + QStringLiteral("%1  %2")
                                .arg(registerText(info.parameter, raw), 8)
                                .arg(meaning::parameterValueText(info.parameter, raw)));
        else
            printLine(row + QStringLiteral("%1  not readable: register %2 holds the PT100 "
                                           "resistance, %3")
                                .arg(QStringLiteral("-"), 8)
                                .arg(sensor::ResistanceRegister)
                                .arg(meaning::resistanceText(sensor::resistanceOhmOf(raw))));
    }
}

// CSV and JSON carry the readable parameters: the hardware range's register is another's.
void printTable(const QList<std::uint16_t> &registers, bool json)
{
    // JSON rows are gathered and printed as one array after the loop; CSV rows go out at once.
    QJsonArray rows;
    if (!json)
        printLine(QStringLiteral("index,name,register,value,unit"));
    for (const sensor::ParameterInfo &info : sensor::parameters()) {
        const int i = int(info.parameter);
        if (!sensor::parameterReadable(i))
            continue;
        const QString raw = registerText(info.parameter, registers[i]);
        const double value = sensor::engineeringValue(info.parameter, registers[i]);
        // The value is rounded as text first and JSON reads that text back, so that both formats
        // carry the same number: with two decimals, "90.00" in CSV is 90 in JSON.
        const QString valueText =
            QString::number(value, 'f', sensor::engineeringDecimals(info.parameter));
        if (json)
            rows.append(QJsonObject{{QStringLiteral("index"), i},
                                    {QStringLiteral("name"), QLatin1String(info.name)},
                                    {QStringLiteral("register"), raw.toInt()},
                                    {QStringLiteral("value"), valueText.toDouble()},
                                    {QStringLiteral("unit"), QString::fromUtf8(info.unit)}});
        else
            printLine(
                QStringLiteral("%1,%2,%3,%4,%5")
                    .arg(i)
                    .arg(QLatin1String(info.name), raw, valueText, QString::fromUtf8(info.unit)));
    }
    if (json)
        printRaw(QJsonDocument(rows).toJson(QJsonDocument::Compact) + '\n');
}

// Reads the registers in one exchange and picks the printer by option. The options are checked
// before the session opens, so a refusal sends nothing.
int readAll(const CommandLine &commandLine)
{
    if (commandLine.isSet(QStringLiteral("csv")) && commandLine.isSet(QStringLiteral("json")))
        refuse(QStringLiteral("--csv and --json exclude each other"));
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const auto registers = readParameters(*session);
    if (const auto *status = std::get_if<ExitStatus>(&registers))
        return *status;
    const auto &values = std::get<QList<std::uint16_t>>(registers);
    if (commandLine.isSet(QStringLiteral("csv")) || commandLine.isSet(QStringLiteral("json")))
        printTable(values, commandLine.isSet(QStringLiteral("json")));
    else
        printText(values);
    return Success;
}

// Shows the sealed frame of a write without opening a line. set and restore call it where they
// would otherwise open a session.
void printDryRun(std::uint8_t station, Parameter p, std::uint16_t value)
{
    const modbus::RequestFrame frame = modbus::sealedFrame(parameterWriteHead(station, p, value));
    printLine(QStringLiteral("%1  write %2 = %3 (%4) to station %5")
                  .arg(modbus::hexText(modbus::frameBytes(frame)),
                       QLatin1String(sensor::parameterInfo(p).name), registerText(p, value),
                       meaning::parameterValueText(p, value))
                  .arg(station));
}

// Checks the words from left to right, turns the typed value into its register form, then prints
// the frame or writes it. No session is opened before the value has passed, so a refused value
// never reaches the line.
int set(const CommandLine &commandLine, const QStringList &words)
{
    // The verb counts too: set, the name or number, the value.
    if (words.size() != 3)
        refuse(QStringLiteral("params set takes NAME|INDEX VALUE"));
    const auto parameter = parameterNamed(words[1]);
    if (!parameter)
        refuse(QStringLiteral("no parameter \"%1\": the parameters are %2, or their numbers 0 to "
                              "6")
                   .arg(words[1], parameterNames()));
    const auto typed = fieldtext::fieldNumber(words[2]);
    if (!typed)
        refuse(QStringLiteral("\"%1\" is not a number").arg(words[2]));
    const std::uint16_t value = parameterRegisterValueOrRefuse(*parameter, *typed, words[2]);
    // A typed moisture minimum of 1, 2, 4 or 8 comes back as a code from 12 to 15, so a difference
    // marks the conversion and is told. Other parameters are left out: a moisture scale typed as
    // 1.2345 differs from its register value anyway.
    if (*parameter == Parameter::MoistureMin && value != *typed)
        printLine(QStringLiteral("moisture-min %1 is a hardware range code: written as %2, as the "
                                 "window writes it")
                      .arg(words[2])
                      .arg(value));
    // Comes before Session::open, so that a dry run needs no line; the station is taken from the
    // command line instead.
    if (commandLine.isSet(QStringLiteral("dry-run"))) {
        printDryRun(stationOption(commandLine), *parameter, value);
        return Success;
    }
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    // One write is the whole command here, so its status is the exit status and its state is
    // dropped.
    return writeVerified(*session, *parameter, value).status;
}

int save(const CommandLine &commandLine, const QString &path)
{
    // Found before the sensor is asked: a device or a FIFO is never replaced by a file.
    if (const auto refusal = files::checkTarget(path))
        refuse(QStringLiteral("%1 is not written: %2; params save writes a regular file or a new "
                              "name")
                   .arg(path, files::reason(*refusal)));
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    // Nothing has been written at this point, so after a failed read a file already at the path
    // stays as it is.
    const auto registers = readParameters(*session);
    if (const auto *status = std::get_if<ExitStatus>(&registers))
        return *status;
    // Leaves out the hardware range: its place in the list holds the PT100 resistance, which is no
    // range code to give another sensor.
    QList<ParameterValue> values;
    for (const sensor::ParameterInfo &info : sensor::parameters())
        if (sensor::parameterReadable(int(info.parameter)))
            values.append(
                {info.parameter, std::get<QList<std::uint16_t>>(registers)[int(info.parameter)]});
    // Written whole or not at all: a file half written would restore half a sensor.
    if (const auto failure =
            files::writeFile(path, parameterFile(values, session->options().address.name,
                                                 session->options().station))) {
        tell(QStringLiteral("%1 was not written: %2; a file there before is as it was")
                 .arg(path, files::reason(*failure)));
        return LineFailed;
    }
    printLine(QStringLiteral("%1 parameters saved to %2; the hardware range has no register to "
                             "read it from")
                  .arg(values.size())
                  .arg(path));
    return Success;
}

// Moisture minimum and maximum in the order that never has the minimum above the maximum, the
// slope before the offset as the window writes them, the rest first.
QList<ParameterValue> safeOrder(QList<ParameterValue> values, std::uint16_t maximumNow)
{
    const auto rank = [&values, maximumNow](const ParameterValue &v) {
        const auto newMinimum = std::find_if(values.cbegin(), values.cend(), [](const auto &w) {
            return w.parameter == Parameter::MoistureMin;
        });
        const bool minimumFirst = newMinimum != values.cend() && newMinimum->value <= maximumNow;
        switch (v.parameter) {
        case Parameter::MoistureMax:
            return minimumFirst ? 4 : 3;
        case Parameter::MoistureMin:
            return minimumFirst ? 3 : 4;
        default:
            return int(v.parameter) < 2 ? int(v.parameter) : int(v.parameter) + 1;
        }
    };
    std::stable_sort(values.begin(), values.end(),
                     [&rank](const auto &a, const auto &b) { return rank(a) < rank(b); });
    return values;
}

// Each parameter's name under what became of its write, the sensor's own account:
// "confirmed: a; not confirmed, it may have been taken: b; not sent: c, d".
QString writeStatesText(const QList<ParameterValue> &values, const QList<WriteState> &states)
{
    // The table's order is the order of the message. A WriteState added without a line here would
    // drop its parameters from the text.
    static const std::pair<WriteState, const char *> kStates[] = {
        {WriteState::Confirmed, "confirmed"},
        {WriteState::Refused, "refused"},
        {WriteState::NotConfirmed, "not confirmed, it may have been taken"},
        {WriteState::NotSent, "not sent"},
    };
    QStringList parts;
    for (const auto &[state, text] : kStates) {
        QStringList names;
        // values and states run in parallel: restore appends one state for each value, sent or
        // not.
        for (qsizetype i = 0; i < values.size(); ++i)
            if (states[i] == state)
                names << QLatin1String(sensor::parameterInfo(values[i].parameter).name);
        if (!names.isEmpty())
            parts << QStringLiteral("%1: %2").arg(QLatin1String(text),
                                                  names.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

// Reads and checks the whole file, names the parameters it lacks, then writes the values one by
// one, each verified before the next. A bad file is refused before the session opens; a failed
// write ends the sending but takes back nothing already written.
int restore(const CommandLine &commandLine, const QString &path)
{
    files::Failure failure;
    const auto bytes = files::readFile(path, LargestParameterFile, &failure);
    // failure.refused() tells a file that is turned down from one that would not open, and picks
    // the wording.
    if (!bytes)
        refuse((failure.refused() ? QStringLiteral("%1 is not read: %2")
                                  : QStringLiteral("%1 does not open: %2"))
                   .arg(path, files::reason(failure)));
    QString error;
    const auto values = readParameterFile(*bytes, &error);
    if (!values)
        refuse(QStringLiteral("%1: %2").arg(path, error));
    // Looks at readable parameters only: save never writes the hardware range, so its absence is
    // no news. For a file with four of the six, the other two are named.
    QStringList absent;
    for (const sensor::ParameterInfo &info : sensor::parameters())
        if (sensor::parameterReadable(int(info.parameter)) &&
            std::none_of(values->cbegin(), values->cend(),
                         [&info](const auto &v) { return v.parameter == info.parameter; }))
            absent << QLatin1String(info.name);
    if (!absent.isEmpty())
        tell(QStringLiteral("%1 holds no %2: left as the sensor has them")
                 .arg(path, absent.join(QStringLiteral(", "))));
    if (commandLine.isSet(QStringLiteral("dry-run"))) {
        // No sensor is asked here, so the highest documented maximum stands in for the one it
        // holds. A real restore may therefore order the moisture limits differently.
        for (const ParameterValue &v :
             safeOrder(*values, sensor::parameterInfo(Parameter::MoistureMax).highest))
            printDryRun(stationOption(commandLine), v.parameter, v.value);
        return Success;
    }
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    // Read before the first write: the order depends on the maximum the sensor holds now, and a
    // sensor that does not answer ends the command with its settings untouched.
    const auto registers = readParameters(*session);
    if (const auto *status = std::get_if<ExitStatus>(&registers))
        return *status;
    const std::uint16_t maximumNow =
        std::get<QList<std::uint16_t>>(registers)[int(Parameter::MoistureMax)];
    const QList<ParameterValue> ordered = safeOrder(*values, maximumNow);
    QList<WriteState> states;
    // The first status other than Success decides the exit status: once it is set, no further
    // write follows to change it.
    ExitStatus status = Success;
    // Runs to the end even after a failure, so that each value gets its state. If the second of
    // four is refused, the states are Confirmed, Refused, NotSent, NotSent.
    for (const ParameterValue &v : ordered) {
        // An interruption is looked for between writes, and the value at hand then counts as not
        // sent. One that comes after the last write has succeeded does not turn the restore into a
        // failure.
        if (status == Success && Session::interrupted())
            status = NoReply;
        if (status != Success) {
            states << WriteState::NotSent;
            continue;
        }
        const WriteResult result = writeVerified(*session, v.parameter, v.value);
        status = result.status;
        states << result.state;
    }
    if (status != Success)
        session->tell(QStringLiteral("restore stopped; ") + writeStatesText(ordered, states));
    return status;
}

// Refuses options that do not fit the form first, then picks the form by the words. set counts its
// own words and so gives its own refusal; save and restore with a wrong number of words fall
// through to the general one at the end.
int runParams(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    // value(0) gives an empty string when there are no words, where words[0] would be out of
    // range.
    const QString verb = words.value(0);
    const bool table =
        commandLine.isSet(QStringLiteral("csv")) || commandLine.isSet(QStringLiteral("json"));
    // Reading and save do not look at dry-run; without this refusal they would talk to the sensor
    // in spite of it.
    if (commandLine.isSet(QStringLiteral("dry-run")) && verb != QLatin1String("set") &&
        verb != QLatin1String("restore"))
        refuse(QStringLiteral("--dry-run goes with params set and params restore"));
    // set, save and restore would pass over these options without a word.
    if (table && !words.isEmpty())
        refuse(QStringLiteral("--csv and --json go with params alone"));
    if (words.isEmpty())
        return readAll(commandLine);
    if (verb == QLatin1String("set"))
        return set(commandLine, words);
    if (words.size() == 2 && verb == QLatin1String("save"))
        return save(commandLine, words[1]);
    if (words.size() == 2 && verb == QLatin1String("restore"))
        return restore(commandLine, words[1]);
    // refuse does not return, so the function needs no value after it.
    refuse(QStringLiteral("params takes nothing, set NAME|INDEX VALUE, save FILE or restore FILE, "
                          "not \"%1\"")
               .arg(words.join(QLatin1Char(' '))));
}

} // namespace

// The entry admits csv, json and dry-run for each form of the command; runParams decides which go
// together.
constexpr CommandEntry commands::params{"params",
                                        "params [set NAME|INDEX VALUE|save FILE|restore FILE]",
                                        "the seven parameters; write one; save or restore them",
                                        description,
                                        runParams,
                                        Talking |
                                            optionSet({Option::Csv, Option::Json, Option::DryRun})};

} // namespace cli
