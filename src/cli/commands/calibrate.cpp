// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibrate.h"

#include "cli/exitstatus.h"
#include "cli/outcometext.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/typedline.h"
#include "cli/usageerror.h"
#include "cli/verifiedwrite.h"
#include "fieldtext/fieldnumber.h"
#include "meaning/frametext.h"
#include "modbus/rtubytes.h"
#include "sensor/reading.h"
#include "sensor/registermap.h"
#include "sensor/twopoint.h"

#include <cstdio>
#include <variant>

namespace cli {

namespace {

// clang-format off
constexpr const char *kHelp = R"(The two-point calibration of the PT100 channel, with the window's arithmetic. At a low and a
high temperature, RL and RH are the element's true resistances (measured with a meter) and
RA and RB the sensor's own readings of it (register 8), all in ohm. Prints LA, the
temperature slope (parameter 4), and OF, the temperature offset (parameter 5).

With --read-points the sensor's readings are read from it: calibrate RL RH --read-points asks
you to bring the sensor to each point in turn and press Enter, then reads it. With --write LA
and OF are written to the sensor, each checked like params set.)";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp);
}

// Checks only that the text is a number; whether the points make sense together is judged later by
// correction. The name, such as RL, tells the user which argument was refused.
double ohmArgument(const QString &text, const char *name)
{
    const auto number = fieldtext::fieldNumber(text);
    if (!number)
        refuse(QStringLiteral("%1 must be a resistance in ohm, not \"%2\"")
                   .arg(QLatin1String(name), text));
    return *number;
}

// The sensor's reading at a point, once the operator says it is there; what went wrong, which
// is told, when the line or the sensor failed or the operator stopped.
std::variant<double, ExitStatus> readPoint(Session &session, const char *point, double trueOhm)
{
    // The UTF-8 bytes are a temporary that lives until the end of this call, so the pointer into
    // it must not be kept beyond the statement.
    std::fprintf(stderr,
                 "Bring the PT100 to the %s point (true resistance %s), then press Enter.\n", point,
                 meaning::resistanceText(trueOhm).toUtf8().constData());
    // A false return has two causes that end differently: a stop is told and returned as NoReply,
    // while input that ran out is refused as bad usage, since the point can't be confirmed without
    // it.
    if (!lineTyped()) {
        if (Session::interrupted()) {
            tell(QStringLiteral("stopped before the %1 point was read").arg(QLatin1String(point)));
            return NoReply;
        }
        refuse(QStringLiteral("standard input ended before the %1 point was confirmed")
                   .arg(QLatin1String(point)));
    }
    // Asks the station the session was opened for, and for a single register, so the value wanted
    // is at index 0 of the reply.
    const LineOptions &line = session.options();
    const master::Request read =
        line.read(modbus::readRegistersHead(line.station, sensor::ResistanceRegister, 1));
    const master::Outcome outcome = session.exchange(read);
    if (!outcome.answered()) {
        session.tell(QStringLiteral("the %1 point could not be read: %2")
                         .arg(QLatin1String(point), failureText(read, outcome)));
        return exitStatusOf(outcome);
    }
    // Converted to ohm so that it can stand beside the true resistance, which the operator gave in
    // ohm.
    const double ohm = sensor::resistanceOhmOf(modbus::replyRegister(outcome.reply(), 0));
    printLine(QStringLiteral("%1 point: the sensor reads %2")
                  .arg(QLatin1String(point), meaning::resistanceText(ohm)));
    // Returned as the double alternative, by which runCalibrate tells a reading from a status to
    // exit with.
    return ohm;
}

// Turns a fault in the points into a usage refusal with its own message. As refuse does not
// return, the result must hold a Correction by the time it is taken out.
sensor::Correction correction(const sensor::TwoPoints &points)
{
    const auto result = sensor::twoPointCorrection(points);
    if (const auto *fault = std::get_if<sensor::CalibrationFault>(&result))
        refuse(*fault == sensor::CalibrationFault::ReadingsNotRising
                   ? QStringLiteral("the sensor's reading at the high point must be above its "
                                    "reading at the low point")
                   : QStringLiteral("these points give a slope or an offset beyond any number"));
    return std::get<sensor::Correction>(result);
}

// Works out LA and OF from points typed in or read from the sensor, prints them, and writes them
// only on request. The line is opened only for --read-points or --write, so plain arithmetic needs
// no port.
int runCalibrate(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    const bool readPoints = commandLine.isSet(QStringLiteral("read-points"));
    // With --read-points the sensor supplies RA and RB, so just RL and RH may be given; typing all
    // four as well is refused rather than leaving two unused.
    if (words.size() != (readPoints ? 2 : 4))
        refuse(readPoints ? QStringLiteral("calibrate --read-points takes RL RH")
                          : QStringLiteral("calibrate takes RL RH RA RB, or RL RH with "
                                           "--read-points"));
    // The two zeros only hold the places of the readings, which one of the branches below fills in
    // before the points are used.
    sensor::TwoPoints points{ohmArgument(words[0], "RL"), ohmArgument(words[1], "RH"), 0, 0};
    std::unique_ptr<Session> session;
    if (readPoints) {
        session = Session::open(commandLine);
        if (!session)
            return LineFailed;
        // Each point is checked before the next is asked for, so a failure at the low point ends
        // the command without sending the operator on to the high one.
        const auto low = readPoint(*session, "low", points.lowTrue);
        if (const auto *status = std::get_if<ExitStatus>(&low))
            return *status;
        const auto high = readPoint(*session, "high", points.highTrue);
        if (const auto *status = std::get_if<ExitStatus>(&high))
            return *status;
        points.lowReading = std::get<double>(low);
        points.highReading = std::get<double>(high);
    } else {
        points.lowReading = ohmArgument(words[2], "RA");
        points.highReading = ohmArgument(words[3], "RB");
    }

    const sensor::Correction c = correction(points);
    // The register holds the offset in hundredths, shifted so that OffsetZero stands for none.
    // Taking that away in double lets a register below OffsetZero come out as a negative offset.
    const double offsetOhm = (double(c.offset) - sensor::OffsetZero) / sensor::HundredthsPerUnit;
    // Shows the value as the register takes it and, divided by FactorScale, the factor it stands
    // for.
    printLine(QStringLiteral("LA %1 (slope %2)")
                  .arg(c.slope)
                  .arg(c.slope / sensor::FactorScale, 0, 'f', 4));
    // The register value is printed in fixed notation without decimals, so that a large one is not
    // shown with an exponent.
    printLine(QStringLiteral("OF %1 (offset %2)")
                  .arg(double(c.offset), 0, 'f', 0)
                  .arg(meaning::withUnit(sensor::Parameter::TempOffset,
                                         QString::number(offsetOhm, 'f', 2))));
    // Held against what the sensor takes whether or not they are written: values beyond it tell
    // of points taken wrong, and are no calibration to note down either.
    const std::uint16_t la = parameterRegisterValueOrRefuse(sensor::Parameter::TempSlope, c.slope,
                                                            QString::number(c.slope));
    // Both values are checked before either is written: an OF out of range is refused while the
    // sensor still has its old LA.
    const std::uint16_t of = parameterRegisterValueOrRefuse(
        sensor::Parameter::TempOffset, double(c.offset), QString::number(double(c.offset), 'f', 0));
    if (!commandLine.isSet(QStringLiteral("write")))
        return Success;
    // A session opened to read the points is used again; only with typed points is the line opened
    // here.
    if (!session)
        session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    // Slope and offset belong together: once the first is written, a stop waits for the second.
    if (Session::interrupted()) {
        session->tell(QStringLiteral("stopped: LA and OF were not written"));
        return NoReply;
    }
    // Held until the function returns, so it spans both writes. The test for a stop has to come
    // before it, while nothing has been written yet.
    const Session::Steady steady(*session);
    // OF is written only when LA was written and verified. If LA fails, its status is returned and
    // OF is left as it was.
    const ExitStatus slope = writeVerified(*session, sensor::Parameter::TempSlope, la).status;
    return slope == Success ? writeVerified(*session, sensor::Parameter::TempOffset, of).status
                            : slope;
}

} // namespace

// Takes --station and the line options even for typed points, as --write needs them then too.
constexpr CommandEntry commands::calibrate{"calibrate",
                                           "calibrate RL RH [RA RB]",
                                           "the two-point calibration",
                                           description,
                                           runCalibrate,
                                           Talking |
                                               optionSet({Option::ReadPoints, Option::Write})};

} // namespace cli
