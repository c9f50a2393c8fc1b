// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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
    Publish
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

    // Throws UsageError.
    explicit CommandLine(const QStringList &arguments);

    Request request() const { return m_request; }
    // The help text: of the command given, else of the program.
    QString helpText() const;

    Command command() const { return m_command; }
    // The words after the command.
    QStringList arguments() const { return m_arguments; }

    bool isSet(const QString &option) const;
    QString value(const QString &option) const;
    // The option's whole number, nothing when it is not given; refused outside lowest..highest.
    std::optional<int> wholeNumber(const QString &option, int lowest, int highest) const;
    // A comma-separated list, each item trimmed, empty items refused.
    QStringList list(const QString &option) const;

private:
    QString parserHelpText() const;

    Request m_request = Request::Run;
    std::optional<Command> m_given;
    Command m_command = Command::Measure;
    QStringList m_arguments;
    QCommandLineParser m_parser;
};

// A whole number from the text, refused outside lowest..highest; what names it in the message.
int wholeNumber(const QString &text, const QString &what, int lowest, int highest);

} // namespace cli
