// SPDX-License-Identifier: GPL-3.0-or-later
#include "address.h"

#include "cli/exitstatus.h"
#include "cli/outcometext.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/typedline.h"
#include "cli/usageerror.h"
#include "sensor/linesettings.h"
#include "sensor/registermap.h"

#include <cstdio>

namespace cli {

using master::Outcome;
using master::Request;
using modbus::readRegistersHead;

namespace {

// clang-format off
constexpr const char *kHelp = R"(address query asks station 250, which the sensor answers whatever its own address, and
prints the address it answers from. Only one sensor may be on the line.

address change NEW gives the sensor at --station the address NEW, %1 to %2. It first asks
NEW and refuses when anything answers there, as two sensors would then share it (--force
changes it all the same); then it checks the echo, asks the sensor at NEW and reports success
only when it answers there. When it answers at its old address instead, it did not take the
change (exit status 1). A write whose echo does not come, or whose sensor answers at neither
address, is not confirmed: the sensor may have taken it, and address query tells.

address assign FIRST numbers a batch on the bench line: connect one sensor alone, press Enter,
and it is given FIRST, asked first and verified as address change does, and printed; the next
sensor gets the next address, until Ctrl+D.)";
// clang-format on

QString description()
{
    // The bounds in the help come from the same constants that addressArgument checks against, so
    // text and check cannot drift apart.
    return QString::fromUtf8(kHelp).arg(sensor::LowestAddress).arg(sensor::HighestAddress);
}

// Reads one register at the query station and ignores its value: what counts is the station the
// reply names as its sender.
int query(const CommandLine &commandLine)
{
    if (commandLine.isSet(QStringLiteral("station")))
        refuse(QStringLiteral("address query asks station %1, which any sensor answers: leave "
                              "--station out")
                   .arg(sensor::QueryStation));
    // Opened only after the usage check, so a misused command is refused before the port is
    // touched.
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const LineOptions &line = session->options();
    // The request goes to the query station but the sensor replies under its own address, so the
    // reply must be accepted from a station other than the one asked.
    const Request request =
        line.read(readRegistersHead(sensor::QueryStation, 0, 1), modbus::StationMatch::Any);
    const Outcome outcome = session->exchange(request);
    if (!outcome.answered()) {
        session->tell(QStringLiteral("no sensor told its address: ") +
                      failureText(request, outcome) +
                      (outcome.collision ? QStringLiteral(" Address query needs one sensor alone "
                                                          "on the line.")
                                         : QString()));
        return exitStatusOf(outcome);
    }
    // This is the station that replied, not the query station that was asked.
    printLine(QStringLiteral("station %1").arg(outcome.check.station));
    return Success;
}

// Whatever answers at the address, be it a sensor or a broken reply: nothing, when the line is
// free there.
std::optional<QString> answerAt(Session &session, std::uint8_t address)
{
    const LineOptions &line = session.options();
    master::Request ask = line.read(readRegistersHead(address, sensor::MoistureRegister, 1));
    // Silence is the hoped-for result here, so one attempt is enough; retries would only lengthen
    // the wait at each free address.
    ask.retries = 0;
    const Outcome outcome = session.exchange(ask);
    if (outcome.answered())
        return QStringLiteral("a sensor answers there");
    // Damaged bytes or a reply after its time still show that some device is at the address, so
    // they count as taken just as a good reply does.
    if (!outcome.bytes.isEmpty() || outcome.answeredLate())
        return QStringLiteral("something answers there: %1").arg(failureText(ask, outcome));
    return std::nullopt;
}

// Whether the address is free for a sensor to be given, or --force gives it all the same; what
// answers there is told.
bool addressFree(Session &session, const CommandLine &commandLine, std::uint8_t address)
{
    // With --force the address is not even asked, so nothing is told about a device that may be
    // there.
    if (commandLine.isSet(QStringLiteral("force")))
        return true;
    const auto answer = answerAt(session, address);
    if (answer)
        session.tell(QStringLiteral("address %1 is taken: %2. Two sensors would share it; "
                                    "--force changes the address all the same")
                         .arg(address)
                         .arg(*answer));
    return !answer;
}

// Gives the sensor at from the address to, and checks that it answers there.
ExitStatus moveStation(Session &session, std::uint8_t from, std::uint8_t to)
{
    const LineOptions &line = session.options();
    // Addressed to the old station, where the sensor still listens until it takes the change.
    const Request write = line.write(modbus::writeRegisterHead(from, sensor::AddressRegister, to));
    const Outcome echo = session.exchange(write);
    // An exception says outright that the sensor declined the write, so neither address needs to
    // be asked afterwards.
    if (echo.check.verdict == modbus::ReplyVerdict::Exception) {
        session.tell(QStringLiteral("the address was not changed: ") + failureText(write, echo));
        return Refused;
    }
    // With no echo in time or late, the write may still have arrived and only its echo been lost.
    // The message therefore leaves the result open, and the status is that of the failed exchange
    // rather than Refused.
    if (!echo.answered() && !echo.answeredLate()) {
        session.tell(QStringLiteral("the change to address %1 is not confirmed: %2. The sensor "
                                    "may have taken it: hv7140k address query tells")
                         .arg(to)
                         .arg(failureText(write, echo)));
        return exitStatusOf(echo);
    }
    // A late echo is told but is as good as a prompt one: the check at the new address decides
    // either way.
    if (echo.late)
        session.tell(QStringLiteral("the echo came late, ") + failureText(write, echo));
    const Request ask = line.read(readRegistersHead(to, sensor::MoistureRegister, 1));
    const Outcome answer = session.exchange(ask);
    // After a stop the old address is not asked: the failed answer stands in for the second read,
    // so the test for a sensor still at its old address does not hold and the change is reported
    // as unconfirmed.
    if (!answer.answered()) {
        // An echo tells only that the request arrived: where the sensor answers tells whether
        // it took the change.
        const Outcome before =
            Session::interrupted()
                ? answer
                : session.exchange(line.read(readRegistersHead(from, sensor::MoistureRegister, 1)));
        // A reply from the old address settles the matter: the sensor is known to be unchanged,
        // hence Refused and not the status of a missing reply.
        if (before.answered()) {
            session.tell(QStringLiteral("the sensor echoed the change to %1 but still answers at "
                                        "%2, and not at %1: it did not take the change")
                             .arg(to)
                             .arg(from));
            return Refused;
        }
        session.tell(QStringLiteral("the change to address %1 is not confirmed: the sensor "
                                    "echoed it but does not answer there: %2; nor at %3. "
                                    "hv7140k address query tells where it answers")
                         .arg(to)
                         .arg(failureText(ask, answer))
                         .arg(from));
        // The status comes from the read at the new address, as the write itself did get its echo.
        return exitStatusOf(answer);
    }
    printLine(QStringLiteral("station %1 is now station %2, and answers there").arg(from).arg(to));
    return Success;
}

// The range check comes before the narrowing, so the cast loses nothing as long as HighestAddress
// fits in eight bits. A bad number ends in a refusal that names it by what.
std::uint8_t addressArgument(const QString &text, const QString &what)
{
    return std::uint8_t(wholeNumber(text, what, sensor::LowestAddress, sensor::HighestAddress));
}

// Checks the words first, then probes the new address, and writes last, so each refusal up to the
// write leaves the sensor as it was.
int change(const CommandLine &commandLine, const QString &newText)
{
    const std::uint8_t newAddress = addressArgument(newText, QStringLiteral("the new address"));
    // Without this test the sensor's own reply at that address would make addressFree call it
    // taken by another.
    if (newAddress == stationOption(commandLine))
        refuse(QStringLiteral("the sensor at station %1 has that address already").arg(newAddress));
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    if (!addressFree(*session, commandLine, newAddress))
        return Refused;
    // A stop during the probe is honoured here, the last point before anything is written.
    if (Session::interrupted())
        return NoReply;
    return moveStation(*session, session->options().station, newAddress);
}

// One sensor after another on the bench line, each given the next address.
int assign(const CommandLine &commandLine, const QString &firstText)
{
    if (commandLine.isSet(QStringLiteral("station")))
        refuse(QStringLiteral("address assign finds each sensor by station %1: leave --station "
                              "out")
                   .arg(sensor::QueryStation));
    // An int rather than a byte, as it must be able to step one past HighestAddress to end the
    // loop. It is both the address to give next and, less first, the count of sensors done.
    int next = addressArgument(firstText, QStringLiteral("the first address"));
    std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    const int first = next;
    // Keeps the highest status met in the batch, which works because the statuses are ordered by
    // their numbers. A later success does not lower it: a time-out (3) followed by a good retry
    // still ends with 3.
    ExitStatus worst = Success;
    // The address moves on only once a sensor is known to have it; each other path through the
    // loop prompts again for the same address.
    while (next <= sensor::HighestAddress) {
        std::fprintf(stderr,
                     "Connect the sensor for address %d alone to the line, then press "
                     "Enter; Ctrl+D ends.\n",
                     next);
        // Ends the batch at the end of input and on a stop alike; the test after the summary tells
        // the two apart.
        if (!lineTyped())
            break;
        // A line that failed, its adapter pulled out while the sensors were swapped say, is
        // opened anew for the next one.
        if (session->isLost()) {
            std::unique_ptr<Session> again = session->openAgain();
            if (!again) {
                // The old session is replaced only when the new one has opened, so the pointer
                // stays valid and the next Enter can try again.
                worst = std::max(worst, LineFailed);
                continue;
            }
            session = std::move(again);
        }
        // Fetched anew for each sensor, since a reopened session replaces the old one and a
        // reference kept from before would dangle.
        const LineOptions &line = session->options();
        const Request query =
            line.read(readRegistersHead(sensor::QueryStation, 0, 1), modbus::StationMatch::Any);
        const Outcome found = session->exchange(query);
        if (!found.answered()) {
            session->tell(QStringLiteral("no sensor told its address: %1; try again")
                              .arg(failureText(query, found)));
            worst = std::max(worst, exitStatusOf(found));
            continue;
        }
        const auto station = std::uint8_t(found.check.station);
        // Nothing is written, but the sensor counts as numbered. The test must come before
        // addressFree, which would otherwise hear this very sensor and call the address taken.
        if (station == next) {
            printLine(QStringLiteral("station %1 has that address already").arg(next));
            ++next;
            continue;
        }
        // A device at the address that does not answer the query, such as one of another
        // make, would share it.
        if (!addressFree(*session, commandLine, std::uint8_t(next))) {
            worst = std::max(worst, Refused);
            continue;
        }
        // Last chance to stop before this sensor is written to; those already numbered are still
        // summed up below.
        if (Session::interrupted())
            break;
        const ExitStatus status = moveStation(*session, station, std::uint8_t(next));
        worst = std::max(worst, status);
        // An unconfirmed change keeps the address for another try. If the sensor did take it after
        // all, the next query finds it there and the branch for a sensor that has the address
        // already counts it.
        if (status == Success)
            ++next;
    }
    // With first 5 and three sensors done, next is 8, so this tells 3 sensors, 5 to 7. With none
    // done, next still equals first and the range is left out.
    tell(
        QStringLiteral("%1 sensor(s) numbered%2")
            .arg(next - first)
            .arg(next > first ? QStringLiteral(", %1 to %2").arg(first).arg(next - 1) : QString()));
    if (Session::interrupted())
        return NoReply;
    return worst;
}

// The number of words must match exactly, so "query 5" or a bare "change" falls through to the
// refusal, which does not return.
int runAddress(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    if (words == QStringList{QStringLiteral("query")})
        return query(commandLine);
    if (words.size() == 2 && words.first() == QLatin1String("change"))
        return change(commandLine, words[1]);
    if (words.size() == 2 && words.first() == QLatin1String("assign"))
        return assign(commandLine, words[1]);
    refuse(QStringLiteral("address takes query, change NEW or assign FIRST, not \"%1\"")
               .arg(words.join(QLatin1Char(' '))));
}

} // namespace

// Options are allowed for the command as a whole, not for each of its forms. That is why --station
// passes the parser here and query and assign refuse it themselves.
constexpr CommandEntry commands::address{
    "address",
    "address query|change NEW|assign FIRST",
    "ask for the sensor's address, change it, or number a batch",
    description,
    runAddress,
    Talking | optionSet({Option::Force})};

} // namespace cli
