// SPDX-License-Identifier: GPL-3.0-or-later
#include "raw.h"

#include "cli/exitstatus.h"
#include "cli/outcometext.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "modbus/rtubytes.h"
#include "sensor/registermap.h"

namespace cli {

using master::Outcome;
using master::Request;

namespace {

// clang-format off
constexpr const char *kHelp = R"(raw read REG COUNT reads COUNT holding registers (1 to 125) from REG on, and prints each
register's number, in decimal and hex, and its value, unsigned and signed.

raw write REG VALUE writes one register with function 6 (VALUE from -32768 to 65535, negative
values in two's complement), checks the echo and reads the value back. The sensor shows a
parameter written at 0x0A00 + 2 x i in register 2 + i, so that is where it is read back; the
hardware range, written at 0x0A0C, cannot be read back. REG and VALUE may be hexadecimal
(0x0A04). The address register is left to address change.)";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp);
}

// The most registers one reply carries.
constexpr int kMostRegisters = 125;

// A register number or value: decimal, or hexadecimal after 0x.
int number(const QString &text, const QString &what, int lowest, int highest)
{
    // Text without the prefix goes to wholeNumber, which does its own range check and refusal. The
    // prefix matches in either case, so 0X0A04 counts as hexadecimal too.
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return wholeNumber(text, what, lowest, highest);
    bool ok = false;
    // A bare "0x" leaves an empty string and a number too big for an int overflows; both clear ok
    // and are refused like a number out of range. For VALUE, 0xFFFF gives 65535 and passes,
    // 0x10000 gives 65536 and does not.
    const int n = text.sliced(2).toInt(&ok, 16);
    if (!ok || n < lowest || n > highest)
        refuse(QStringLiteral("%1 must be from %2 to %3, not \"%4\"")
                   .arg(what)
                   .arg(lowest)
                   .arg(highest)
                   .arg(text));
    return n;
}

// "2564 (0x0a04)": registers are written in either.
QString registerName(int reg)
{
    return QStringLiteral("%1 (0x%2)").arg(reg).arg(reg, 4, 16, QLatin1Char('0'));
}

// Value and signed are the same 16 bits shown twice: 65436 appears as 65436 and as -100. The
// widths 5 and 6 fit the longest cases, 65535 and -32768.
QString registerRow(int reg, std::uint16_t value)
{
    return QStringLiteral("%1  0x%2  %3  %4")
        .arg(reg, 5)
        .arg(reg, 4, 16, QLatin1Char('0'))
        .arg(value, 5)
        .arg(std::int16_t(value), 6);
}

// One request fetches the whole block. The caller has already held count to 125 and the last
// register to 65535, so the narrowing casts lose nothing.
int read(Session &session, int first, int count)
{
    const LineOptions &line = session.options();
    const Request request = line.read(
        modbus::readRegistersHead(line.station, std::uint16_t(first), std::uint16_t(count)));
    const Outcome outcome = session.exchange(request);
    // Registers may be taken from the reply only after this test. The message names the block by
    // its ends: 10 registers from 2 are "2 to 11".
    if (!outcome.answered()) {
        session.tell(QStringLiteral("registers %1 to %2 could not be read: %3")
                         .arg(first)
                         .arg(first + count - 1)
                         .arg(failureText(request, outcome)));
        return exitStatusOf(outcome);
    }
    printLine(QStringLiteral("register   hex  value  signed"));
    // Index i counts from the first register asked for, not from register 0, hence first + i for
    // the label.
    for (int i = 0; i < count; ++i)
        printLine(registerRow(first + i, modbus::replyRegister(outcome.reply(), i)));
    return Success;
}

// Where the sensor shows what was written to a register: a parameter's write register is read
// elsewhere, or nowhere for the hardware range; any other register where it was written.
std::optional<int> readBackRegister(int reg)
{
    // By the rule in the help text, 0x0A04 is i = 2 and is read back from register 4. An empty
    // result means there is nowhere to read the value, which write treats as a success without a
    // read-back.
    const auto parameter = sensor::parameterWrittenAt(reg);
    if (!parameter)
        return reg;
    if (!sensor::parameterReadable(*parameter))
        return std::nullopt;
    return sensor::parameterReadOffset(*parameter);
}

// Takes up to two exchanges: the write, confirmed by its echo, then a read of one register to
// compare. Success is also returned where no read-back is possible, on the strength of the echo
// alone.
int write(Session &session, int reg, std::uint16_t value)
{
    const LineOptions &line = session.options();
    const Request write =
        line.write(modbus::writeRegisterHead(line.station, std::uint16_t(reg), value));
    const Outcome echo = session.exchange(write);
    // Tested before the missing echo, because an exception is an answer: the sensor declined, so
    // the message can say plainly that nothing was written. Without any echo that stays open.
    if (echo.check.verdict == modbus::ReplyVerdict::Exception) {
        session.tell(QStringLiteral("register %1 was not written: %2")
                         .arg(reg)
                         .arg(failureText(write, echo)));
        return Refused;
    }
    // A late echo still counts as confirmation, and the read-back that follows compares the value
    // anyway. Only when no echo came at all does the command end here, with the value possibly
    // taken.
    if (!echo.answered() && !echo.answeredLate()) {
        session.tell(QStringLiteral("register %1 = %2 not confirmed: %3. The sensor may have "
                                    "taken it: hv7140k raw read tells")
                         .arg(reg)
                         .arg(value)
                         .arg(failureText(write, echo)));
        return exitStatusOf(echo);
    }
    const auto readBack = readBackRegister(reg);
    if (!readBack) {
        printLine(QStringLiteral("register %1 = %2: written and echoed; the sensor has no "
                                 "register to read it back from")
                      .arg(registerName(reg))
                      .arg(value));
        return Success;
    }
    const int back = *readBack;
    const Request read = line.read(modbus::readRegistersHead(line.station, std::uint16_t(back), 1));
    const Outcome outcome = session.exchange(read);
    // An exception here tells about reading this register, not about the write, which was echoed;
    // so the command still succeeds. Any other failed read leaves the check undone and returns a
    // failure status below.
    if (outcome.check.verdict == modbus::ReplyVerdict::Exception) {
        printLine(QStringLiteral("register %1 = %2: written and echoed; register %3 does not read "
                                 "it back (%4)")
                      .arg(reg)
                      .arg(value)
                      .arg(back)
                      .arg(failureText(read, outcome)));
        return Success;
    }
    if (!outcome.answered()) {
        session.tell(QStringLiteral("register %1 was written and echoed, but reading it back "
                                    "failed: %2")
                         .arg(reg)
                         .arg(failureText(read, outcome)));
        return exitStatusOf(outcome);
    }
    // Both sides are unsigned 16-bit values, so a VALUE typed as -100 is compared as 65436 with
    // 65436.
    const std::uint16_t held = modbus::replyRegister(outcome.reply(), 0);
    if (held != value) {
        session.tell(QStringLiteral("register %1 = %2 was echoed, but register %3 holds %4")
                         .arg(reg)
                         .arg(value)
                         .arg(back)
                         .arg(held));
        return Refused;
    }
    printLine(QStringLiteral("register %1 = %2: written, and read back from register %3")
                  .arg(registerName(reg))
                  .arg(value)
                  .arg(registerName(back)));
    return Success;
}

// The words and numbers are checked before a session is opened, so a mistyped command ends without
// a request on the line. The indexing of words after the first check relies on refuse not
// returning.
int runRaw(const CommandLine &commandLine)
{
    const QStringList words = commandLine.arguments();
    if (words.size() != 3 ||
        (words[0] != QLatin1String("read") && words[0] != QLatin1String("write")))
        refuse(QStringLiteral("raw takes read REG COUNT or write REG VALUE, not \"%1\"")
                   .arg(words.join(QLatin1Char(' '))));
    const int reg = number(words[1], QStringLiteral("REG"), 0, 65535);
    if (words[0] == QLatin1String("read")) {
        const int count = number(words[2], QStringLiteral("COUNT"), 1, kMostRegisters);
        // The sum is one past the last register, so 65536 is still allowed: 6 registers from 65530
        // end at 65535, while 10 give 65540 and are refused with "at most 6".
        if (reg + count > 65536)
            refuse(QStringLiteral("%1 registers from %2 run past register 65535: from %2, at most "
                                  "%3 can be read")
                       .arg(count)
                       .arg(reg)
                       .arg(65536 - reg));
        const std::unique_ptr<Session> session = Session::open(commandLine);
        // A null session means the line could not be opened. The pointer lives until read has
        // returned, so the reference passed stays valid.
        return session ? read(*session, reg, count) : LineFailed;
    }
    // Only a write gets here, since the read branch has returned; reading the address register
    // stays allowed.
    if (reg == sensor::AddressRegister)
        refuse(QStringLiteral("register %1 is the sensor's address: hv7140k address change NEW "
                              "changes it and checks the sensor answers there")
                   .arg(reg));
    // Signed values are written in two's complement, as the sensor keeps them.
    const int value = number(words[2], QStringLiteral("VALUE"), -32768, 65535);
    const std::unique_ptr<Session> session = Session::open(commandLine);
    // The mask keeps the low 16 bits: -100 becomes 0xFF9C, or 65436, and -1 gives the same bits as
    // 65535.
    return session ? write(*session, reg, std::uint16_t(value & 0xFFFF)) : LineFailed;
}

} // namespace

// A constexpr object has internal linkage by default; the extern declaration in raw.h is what lets
// other sources refer to this entry.
constexpr CommandEntry commands::raw{
    "raw",  "raw read REG COUNT|write REG VALUE", "registers as they are", description, runRaw,
    Talking};

} // namespace cli
