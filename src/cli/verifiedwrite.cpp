// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifiedwrite.h"

#include "meaning/frametext.h"
#include "modbus/rtubytes.h"
#include "outcometext.h"
#include "parametertext.h"
#include "sensor/registermap.h"
#include "sensor/scales.h"
#include "session.h"
#include "textout.h"
#include "usageerror.h"

namespace cli {

using master::Outcome;
using master::Request;

namespace {

// Turns typed parameter values into register values and writes them with a check of what the
// sensor took. parameterRegisterValueOrRefuse() converts a value and throws when it does not fit,
// with a hint if the other form would. writeVerified() sends the write, judges the echo, then
// reads the register back and compares. Each way out pairs an exit status with a WriteState;
// success is printed on standard output, trouble told on standard error.
QString nameOf(sensor::Parameter p)
{
    return QString::fromLatin1(sensor::parameterInfo(p).name);
}

// The register value, and what it stands for where that reads otherwise.
QString valueOf(sensor::Parameter p, std::uint16_t value)
{
    const QString raw = registerText(p, value);
    const QString engineering = meaning::parameterValueText(p, value);
    // Equal texts are shown once, without the brackets.
    return raw == engineering ? raw : QStringLiteral("%1 (%2)").arg(raw, engineering);
}

bool takes(sensor::Parameter p, double typed)
{
    // The conversion may give no value at all, so that is tested before the range.
    const auto value = sensor::parameterRegisterValue(p, typed);
    return value && sensor::withinDocumentedRange(p, *value);
}

// The form the parameter is typed in, where the value refused would fit in the other form: the
// slope as 1.5 where its register value 15000 is meant.
QString formHint(sensor::Parameter p, double typed, const QString &typedText)
{
    const sensor::ParameterInfo &info = sensor::parameterInfo(p);
    if (p == sensor::Parameter::MoistureScale) {
        // Undoes the scaling: 15000 typed for the slope gives 1.5, which is offered only if the
        // sensor takes it.
        const double factor = typed / sensor::FactorScale;
        return takes(p, factor) ? QStringLiteral("; %1 is typed as the factor: %2 for the "
                                                 "register value %3")
                                      .arg(nameOf(p))
                                      .arg(factor, 0, 'f', 4)
                                      .arg(typedText)
                                : QString();
    }
    // The typed number is read as an engineering value and converted to raw. With 10 raw per unit
    // and a raw zero of 400, for instance, 20 would become 600.
    const double raw = typed * info.rawPerUnit + info.rawZero;
    return takes(p, raw) ? QStringLiteral("; %1 is typed as its register value: %2 for %3")
                               .arg(nameOf(p))
                               .arg(raw, 0, 'f', 0)
                               .arg(meaning::withUnit(p, typedText))
                         : QString();
}

} // namespace

std::uint16_t parameterRegisterValueOrRefuse(sensor::Parameter p, double typed,
                                             const QString &typedText)
{
    const auto value = sensor::parameterRegisterValue(p, typed);
    // refuse() throws, so the value is dereferenced below only when there is one.
    if (!value || !sensor::withinDocumentedRange(p, *value))
        refuse(QStringLiteral("%1 %2 is out of range: the sensor takes %3%4")
                   .arg(nameOf(p), typedText, rangeText(p), formHint(p, typed, typedText)));
    return *value;
}

modbus::RequestHead parameterWriteHead(std::uint8_t station, sensor::Parameter p,
                                       std::uint16_t value)
{
    return modbus::writeRegisterHead(station, sensor::parameterWriteRegister(int(p)), value);
}

namespace {

// Something at the station answers as a sensor does, not just the line's echo.
bool sensorAnswers(Session &session)
{
    const LineOptions &line = session.options();
    // A write's echo equals its request, so a line that merely returns what it is sent would look
    // like a sensor taking the value. A read's reply has a form of its own, which shows that
    // something really answers.
    const Request read =
        line.read(modbus::readRegistersHead(line.station, sensor::MoistureRegister, 1));
    const Outcome outcome = session.exchange(read);
    if (outcome.answered())
        return true;
    session.tell(QStringLiteral("nothing is written where no sensor shows: a read first found %1")
                     .arg(failureText(read, outcome)));
    return false;
}

} // namespace

WriteResult writeVerified(Session &session, sensor::Parameter p, std::uint16_t value)
{
    const LineOptions &line = session.options();
    const bool readable = sensor::parameterReadable(int(p));
    // Only a parameter without a read-back needs this proof beforehand; for the others the read
    // after the write gives it. Any failure of that read, a stop included, ends here as NoReply
    // with nothing written.
    if (!readable && !sensorAnswers(session))
        return {NoReply, WriteState::NotSent};
    const Request write = line.write(parameterWriteHead(line.station, p, value));
    const Outcome echo = session.exchange(write);
    // Tested before the missing echo, because an exception is a definite answer: the value was not
    // taken.
    if (echo.check.verdict == modbus::ReplyVerdict::Exception) {
        session.tell(
            QStringLiteral("%1 was not written: %2").arg(nameOf(p), failureText(write, echo)));
        return {Refused, WriteState::Refused};
    }
    // A late echo still counts as one and goes on to the read-back.
    if (!echo.answered() && !echo.answeredLate()) {
        session.tell(QStringLiteral("%1 = %2 not confirmed: %3. The sensor may have taken it: "
                                    "hv7140k params tells")
                         .arg(nameOf(p), valueOf(p, value), failureText(write, echo)));
        // With no attempt made, as when a stop came first, the write is NotSent; after one or
        // more, the sensor may hold the new value.
        return {exitStatusOf(echo),
                echo.attempts > 0 ? WriteState::NotConfirmed : WriteState::NotSent};
    }
    if (echo.late)
        session.tell(
            QStringLiteral("%1: the echo came late, %2").arg(nameOf(p), failureText(write, echo)));
    // The echo, with the read made before the write, is all the proof such a parameter can have.
    if (!readable) {
        printLine(QStringLiteral("%1 = %2: written and echoed; it has no register to read it back "
                                 "from")
                      .arg(nameOf(p), valueOf(p, value)));
        return {Success, WriteState::Confirmed};
    }
    const Request read = line.read(modbus::readRegistersHead(
        line.station, std::uint16_t(sensor::parameterReadOffset(int(p))), 1));
    const Outcome back = session.exchange(read);
    // An echo alone does not confirm a readable parameter. A stop during the write also leads
    // here: the write is awaited, but the read then comes back interrupted unless a Steady is
    // alive.
    if (!back.answered()) {
        session.tell(QStringLiteral("%1 was written and echoed, but reading it back failed: %2")
                         .arg(nameOf(p), failureText(read, back)));
        return {exitStatusOf(back), WriteState::NotConfirmed};
    }
    const std::uint16_t held = modbus::replyRegister(back.reply(), 0);
    // An echo only repeats the request, so a sensor that keeps its old value shows up just here.
    // It counts as refused, like an exception.
    if (held != value) {
        session.tell(QStringLiteral("%1 = %2 was echoed, but the sensor holds %3: it did not take "
                                    "the value")
                         .arg(nameOf(p), valueOf(p, value), valueOf(p, held)));
        return {Refused, WriteState::Refused};
    }
    printLine(QStringLiteral("%1 = %2: written and read back").arg(nameOf(p), valueOf(p, value)));
    return {Success, WriteState::Confirmed};
}

} // namespace cli
