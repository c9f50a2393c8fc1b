// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace cli {

// The options of the command line. A command's entry marks those it takes; the grammar knows
// no command by itself.
enum class Option : unsigned
{
    Port,
    Baud,
    Station,
    StationList, // --station as a command that polls several takes it: 1,2,5 or 1-4
    Timeout,
    Retries,
    Pause,
    WarmUp,
    Verbose,
    Force,
    Interval,
    Count,
    Csv,
    Json,
    Output,
    NoHeader,
    DryRun,
    ReadPoints,
    Write,
    Ports,
    Bauds,
    Broker,
    GatewayId,
    ClientId,
    Username,
    PasswordFile,
    Cafile,
    Insecure,
    TopicPrefix,
    Name,
    DiscoveryPrefix,
    NoDiscovery,
    StaleAfter,
    RetainState,
    RemoveDiscovery,
    Spool,
    SpoolMax,
    Soil,
    Samples,
    Reference,
    WetG,
    DryG,
    VolumeCm3,
    Settle,
    Note,
    Model,
    Out,
    Plot,
    Stations
};

using OptionSet = std::uint64_t;

constexpr OptionSet optionSet(std::initializer_list<Option> options)
{
    OptionSet set = 0;
    for (const Option o : options)
        set |= OptionSet(1) << unsigned(o);
    return set;
}

// What a command that opens the line takes: the port and its rate.
inline constexpr OptionSet LineChoice = optionSet({Option::Port, Option::Baud});
// What a command that asks and waits for replies takes.
inline constexpr OptionSet Asking =
    optionSet({Option::Timeout, Option::Retries, Option::Pause, Option::WarmUp});
// A command that talks to one station, each frame shown with --verbose.
inline constexpr OptionSet Talking =
    LineChoice | Asking | optionSet({Option::Station, Option::Verbose});

class CommandLine;

// A command as the program knows it: the word that names it, its usage and one line on it for
// the program's help, what its own help tells before its options, what runs it, and the options
// it takes.
struct CommandEntry
{
    const char *name;
    const char *syntax;
    const char *summary;
    QString (*description)();
    int (*run)(const CommandLine &commandLine);
    OptionSet options;
};

// The command line read: the command, its arguments and the options given, each option checked
// to be one the command takes. Values are read and checked as a command asks for them; a value
// that is no good is refused with a UsageError that names the option and what it takes.
class CommandLine
{
public:
    // What the command line asks for beyond a command: only its help, or the version.
    enum class Request
    {
        Run,
        Help,
        Version
    };

    // Read against the commands given, which outlive it. Throws UsageError.
    CommandLine(const QStringList &arguments, std::span<const CommandEntry *const> commands);

    Request request() const { return m_request; }
    // The help text: of the command given, else of the program, which programDescription tells.
    QString helpText(QString (*programDescription)()) const;

    // The command given; only where request() is Run.
    const CommandEntry &commandEntry() const { return *m_given; }
    // Whether the command given takes the option.
    bool takes(Option option) const { return m_given->options & optionSet({option}); }
    // The words after the command.
    QStringList arguments() const { return m_arguments; }

    bool isSet(const QString &option) const;
    QString value(const QString &option) const;
    // The option's whole number, nothing when it is not given; refused outside lowest..highest.
    std::optional<int> wholeNumber(const QString &option, int lowest, int highest) const;
    // A comma-separated list, each item trimmed, empty items refused.
    QStringList list(const QString &option) const;

private:
    QString parserHelpText(QString (*programDescription)()) const;
    QString commandNames() const;

    std::span<const CommandEntry *const> m_commands;
    Request m_request = Request::Run;
    const CommandEntry *m_given = nullptr;
    QStringList m_arguments;
    QCommandLineParser m_parser;
};

// A whole number from the text, refused outside lowest..highest; what names it in the message.
int wholeNumber(const QString &text, const QString &what, int lowest, int highest);

} // namespace cli
