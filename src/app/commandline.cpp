// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "about/about.h"
#include "serial/portnames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace app {

namespace {

// readCommandLine puts the settings folder in place of %1 with QString::arg, so a further percent
// sign followed by a digit in this text would be taken for a placeholder too.
const char kDescription[] = R"(
The service window for the HV7140K soil moisture and temperature sensor, a Modbus RTU slave on a
serial line.

At start the window opens the port saved in comm.set in the settings folder,
$XDG_CONFIG_HOME/hv7140k-tool (here %1).
Port COMn is the device that ports/COMn in that folder links to, even one unplugged;
only a port with no link there is /dev/ttyS<n-1>.
F12 opens the diagnostics window.)";

// Qt's own options, as the documentation of QGuiApplication and QApplication lists them: the
// window's application object takes them out of the command line, and they are let through here,
// where it does not exist yet.
const char *const kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
// These take no value: a name listed here leaves the word after it as a separate argument.
const char *const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

// Exit statuses, as the command-line program has them.
constexpr int Success = 0;
constexpr int BadUsage = 2;

// Adds no newline, so the caller's text must bring its own.
void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

// The order of the checks decides which answer wins: a parse error comes before help, help before
// version, and both before the values are checked. So --help --lang fr prints the help and returns
// 0.
Start readCommandLine(int argc, char *argv[])
{
    // The program's name in argv[0] stays in the list, because the parser skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are words after one dash: -platform offscreen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    const QCommandLineOption language(
        QStringLiteral("lang"),
        QStringLiteral("The window's language: en or zh. By default English when the user's "
                       "interface language is English, otherwise Chinese."),
        QStringLiteral("language"));
    parser.addOption(language);
    const QCommandLineOption soil(
        QStringLiteral("soil"),
        QStringLiteral("The soil calibration (from hv7140k soil fit) in force for the sensor, "
                       "which the service report names. The window shows the raw reading."),
        QStringLiteral("file"));
    parser.addOption(soil);
    // With a value name the parser takes the next word as the option's value: in -platform
    // offscreen, offscreen belongs to platform.
    for (const char *name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program = QCoreApplication::applicationName();
    // parse only reports a failure, whereas process would print it and end the program itself with
    // its own status.
    if (!parser.parse(arguments)) {
        // Both texts go in with one arg call, so a %1 typed by the user and quoted in the error is
        // not replaced in turn.
        print(stderr,
              QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, parser.errorText()));
        return {BadUsage, {}, {}};
    }
    // addHelpOption hands back only the help option, so help-all is looked up by name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The usage line names the program as it was called, which only an application object
        // tells the parser.
        QCoreApplication named(argc, argv);
        parser.setApplicationDescription(
            QString::fromUtf8(kDescription).arg(serial::settingsFolder()));
        print(stdout, parser.helpText());
        return {Success, {}, {}};
    }
    if (parser.isSet(version)) {
        print(stdout, about::versionText() + QLatin1Char('\n'));
        return {Success, {}, {}};
    }
    // The last --lang wins when it is repeated, and an empty value counts as none given. The
    // comparison is case-sensitive: EN is refused.
    const QString asked = parser.value(language);
    if (!asked.isEmpty() && asked != QLatin1String("en") && asked != QLatin1String("zh")) {
        print(stderr, QStringLiteral("%1: --lang takes en or zh, not \"%2\"\nTry '%1 --help'.\n")
                          .arg(program, asked));
        return {BadUsage, {}, {}};
    }
    Start start{std::nullopt, asked, {}};
    // The file is read here, so that one that can't be used ends the program with status 2 before
    // a window appears.
    if (parser.isSet(soil)) {
        QString why;
        const std::optional<soil::Calibration> calibration =
            soil::readCalibration(parser.value(soil), &why);
        if (!calibration) {
            print(stderr, QStringLiteral("%1: --soil: %2\n").arg(program, why));
            return {BadUsage, {}, {}};
        }
        start.soil = diagnostics::SoilInForce{parser.value(soil), *calibration};
    }
    return start;
}

} // namespace app
