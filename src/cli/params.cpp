/*
 * Reads all sensor parameters and prints them as a table, or writes one parameter given by name or
 * number. runParams chooses between the two by the words after the command. A read fetches the
 * whole block of registers in one exchange and takes each row from that single reply. A set turns
 * the typed words into a parameter and a register value before a port is opened, and then either
 * prints the sealed frame for --dry-run or hands the value to writeVerified over an open Session.
 */
#include "params.h"

#include "commandline.h"
#include "exitstatus.h"
#include "fieldtext/fieldnumber.h"
#include "modbus/hextext.h"
#include "modbus/rtubytes.h"
#include "outcometext.h"
#include "parametertext.h"
#include "sensor/reading.h"
#include "sensor/registermap.h"
#include "session.h"
#include "textout.h"
#include "usageerror.h"
#include "verifiedwrite.h"

namespace cli {

namespace {

// The names a refusal lists, taken from sensor::parameters(), so that a new entry there shows up
// without a change here.
QString parameterNames()
{
    QStringList names;
    for (const sensor::ParameterInfo &info : sensor::parameters())
        names << QString::fromLatin1(info.name);
    return names.join(QStringLiteral(", "));
}

int readAll(const CommandLine &commandLine)
{
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const LineOptions &line = session->options();
    // One request covers the whole table: ParameterCount registers from the one that parameter 0
    // is read at. Register i of the reply is then parameter i, which the rows below rely on.
    const master::Request read = line.read(modbus::readRegistersHead(
        line.station, std::uint16_t(sensor::parameterReadOffset(0)), sensor::ParameterCount));
    const master::Outcome outcome = session->exchange(read);
    if (!outcome.answered()) {
        session->tell(QStringLiteral("the parameters could not be read: ") +
                      failureText(read, outcome));
        return exitStatusOf(outcome);
    }
    printLine(QStringLiteral("#  %1 %2  value")
                  .arg(QStringLiteral("name"), -16)
                  .arg(QStringLiteral("register"), 8));
    for (const sensor::ParameterInfo &info : sensor::parameters()) {
        const int i = int(info.parameter);
        const std::uint16_t raw = modbus::replyRegister(outcome.bytes, i);
        const QString row = QStringLiteral("%1  %2 ").arg(i).arg(QLatin1String(info.name), -16);
        // A parameter that cannot be read back still has a place in the block, but its register
        // holds something else, so raw is shown as a resistance and not as the parameter's value.
        if (sensor::parameterReadable(i))
            printLine(row + QStringLiteral("%1  %2")
                                .arg(registerText(info.parameter, raw), 8)
                                .arg(engineeringText(info.parameter, raw)));
        else
            printLine(row + QStringLiteral("%1  not readable: register %2 holds the PT100 "
                                           "resistance, %3 ohm")
                                .arg(QStringLiteral("-"), 8)
                                .arg(sensor::ResistanceRegister)
                                .arg(sensor::resistanceOhmOf(raw), 0, 'f', 2));
    }
    return Success;
}

int set(const CommandLine &commandLine, const QStringList &words)
{
    const auto parameter = parameterNamed(words[1]);
    if (!parameter)
        refuse(QStringLiteral("no parameter \"%1\": the parameters are %2, or their numbers 0 to "
                              "6")
                   .arg(words[1], parameterNames()));
    const auto typed = fieldtext::fieldNumber(words[2]);
    if (!typed)
        refuse(QStringLiteral("\"%1\" is not a number").arg(words[2]));
    const std::uint16_t value = parameterRegisterValueOrRefuse(*parameter, *typed, words[2]);
    // A changed value is announced, as the user would otherwise meet a register value that was not
    // typed.
    if (*parameter == sensor::Parameter::MoistureMin && value != *typed)
        printLine(QStringLiteral("moisture-min %1 is a hardware range code: written as %2, as the "
                                 "window writes it")
                      .arg(words[2])
                      .arg(value));

    // The frame is printed without a Session, so no port is needed; it is built from the same
    // parameter and value that the real write gets.
    if (commandLine.isSet(QStringLiteral("dry-run"))) {
        const std::uint8_t station = stationOption(commandLine);
        const modbus::RequestFrame frame =
            modbus::sealedFrame(parameterWriteHead(station, *parameter, value));
        printLine(QStringLiteral("%1  write %2 = %3 (%4) to station %5")
                      .arg(modbus::hexText(modbus::frameBytes(frame)),
                           QLatin1String(sensor::parameterInfo(*parameter).name),
                           registerText(*parameter, value), engineeringText(*parameter, value))
                      .arg(station));
        return Success;
    }
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    return writeVerified(*session, *parameter, value);
}

} // namespace

int runParams(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    if (words.isEmpty()) {
        if (commandLine.isSet(QStringLiteral("dry-run")))
            refuse(QStringLiteral("--dry-run goes with params set"));
        return readAll(commandLine);
    }
    // set() indexes words[1] and words[2] unchecked, so exactly three words must have passed here.
    if (words.size() != 3 || words.first() != QLatin1String("set"))
        refuse(QStringLiteral("params takes nothing, or set NAME|INDEX VALUE, not \"%1\"")
                   .arg(words.join(QLatin1Char(' '))));
    return set(commandLine, words);
}

} // namespace cli
