// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace cli {

enum class Command
{
    Measure,
    Params,
    Address,
    Calibrate,
    Scan,
    Monitor,
    Ports,
    Raw,
    Publish,
    Soil
};

class CommandLine;

// A command as the program knows it: the word that names it, its usage and one line on it for
// the program's help, what its own help tells before its options, and what runs it.
struct CommandEntry
{
    Command command;
    const char *name;
    const char *syntax;
    const char *summary;
    QString (*description)();
    int (*run)(const CommandLine &commandLine);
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

    Command command() const { return m_command; }
    // The command given; only where request() is Run.
    const CommandEntry &commandEntry() const { return *m_given; }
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
    Command m_command = Command::Measure;
    QStringList m_arguments;
    QCommandLineParser m_parser;
};

// A whole number from the text, refused outside lowest..highest; what names it in the message.
int wholeNumber(const QString &text, const QString &what, int lowest, int highest);

} // namespace cli
