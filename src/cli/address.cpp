/*
 * Finds out or changes the station address of a sensor, as the command's words ask. Both paths
 * open a session, build requests with its line options, exchange them and turn an unanswered one
 * into a message and Failed. A query learns the address from the station that the reply came from,
 * while a change writes the address register and then reads from the new address before it reports
 * success.
 */
#include "address.h"

#include "commandline.h"
#include "exitstatus.h"
#include "outcometext.h"
#include "sensor/linesettings.h"
#include "sensor/registermap.h"
#include "session.h"
#include "textout.h"
#include "usageerror.h"

namespace cli {

using master::Outcome;
using master::Request;
using modbus::readRegistersHead;

namespace {

int query(const CommandLine &commandLine)
{
    if (commandLine.isSet(QStringLiteral("station")))
        refuse(QStringLiteral("address query asks station %1, which any sensor answers: leave "
                              "--station out")
                   .arg(sensor::QueryStation));
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return Failed;
    const LineOptions &line = session->options();
    // Any is needed because the reply may carry another station than QueryStation, the one asked.
    // The register read only prompts a reply; its value is not used.
    const Request request =
        line.read(readRegistersHead(sensor::QueryStation, 0, 1), modbus::StationMatch::Any);
    const Outcome outcome = session->exchange(request);
    if (!outcome.answered()) {
        tell(QStringLiteral("no sensor told its address: ") + failureText(request, outcome));
        return Failed;
    }
    printLine(QStringLiteral("station %1").arg(outcome.check.station));
    return Success;
}

int change(const CommandLine &commandLine, const QString &newText)
{
    // Checked before the session is opened, so a bad number ends the command before anything is
    // sent.
    const auto newAddress = std::uint8_t(wholeNumber(
        newText, QStringLiteral("the new address"), sensor::LowestAddress, sensor::HighestAddress));
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return Failed;
    const LineOptions &line = session->options();
    const Request write =
        line.write(modbus::writeRegisterHead(line.station, sensor::AddressRegister, newAddress));
    const Outcome echo = session->exchange(write);
    if (!echo.answered()) {
        tell(QStringLiteral("the address was not changed: ") + failureText(write, echo));
        return Failed;
    }
    // The echo alone does not prove that the sensor listens at its new address; a reply to this
    // read does.
    const Request ask = line.read(readRegistersHead(newAddress, sensor::MoistureRegister, 1));
    const Outcome answer = session->exchange(ask);
    if (!answer.answered()) {
        tell(QStringLiteral("the sensor echoed the change to %1 but does not answer there: %2. It "
                            "may still answer at %3: hv7140k address query tells")
                 .arg(newAddress)
                 .arg(failureText(ask, answer))
                 .arg(line.station));
        return Failed;
    }
    printLine(QStringLiteral("station %1 is now station %2, and answers there")
                  .arg(line.station)
                  .arg(newAddress));
    return Success;
}

} // namespace

int runAddress(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    if (words == QStringList{QStringLiteral("query")})
        return query(commandLine);
    // An extra or missing word matches neither form and ends in refuse, which does not return.
    if (words.size() == 2 && words.first() == QLatin1String("change"))
        return change(commandLine, words[1]);
    refuse(QStringLiteral("address takes query, or change NEW, not \"%1\"")
               .arg(words.join(QLatin1Char(' '))));
}

} // namespace cli
