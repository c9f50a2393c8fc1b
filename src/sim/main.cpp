// SPDX-License-Identifier: GPL-3.0-or-later
#include "english/english.h"
#include "options.h"
#include "portlink.h"
#include "quit/quitonsignals.h"
#include "simline.h"
#include "simserver.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// Carries the simulator from the command line into Qt's event loop: it reads the options, sets up
// the signal watch and the line, makes the link if one is asked for, then starts the server and
// prints where to connect. Until the loop runs, a step that fails returns through the helper here,
// which gives the process exit status 1.
int failure(const QString &why)
{
    std::fprintf(stderr, "hv7140k-sim: %s\n", qPrintable(why));
    return 1;
}

// "station 5", or "stations 1, 2, 3 from the shallowest down".
QString stationsText(const QList<std::uint8_t> &stations)
{
    QStringList numbers;
    for (const std::uint8_t station : stations)
        numbers << QString::number(station);
    if (numbers.size() == 1)
        return QStringLiteral("station ") + numbers.first();
    return QStringLiteral("stations %1 from the shallowest down")
        .arg(numbers.join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char *argv[])
{
    // Its log read by a pipe that closes, the simulator goes on serving its line.
    quit::failWritesToClosedPipes();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hv7140k-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HV_VERSION));
    // The help names the parameters as the tool does.
    english::install();
    const sim::SimOptions options = sim::readOptions(app);
    if (!quit::quitOnSignals())
        return failure(QStringLiteral("cannot watch for signals"));

    QString path;
    QString error;
    const std::unique_ptr<QIODevice> line = sim::openLine(options, &path, &error);
    if (!line)
        return failure(error);
    std::unique_ptr<sim::PortLink> link;
    if (!options.portName.isEmpty()) {
        link = sim::PortLink::create(options.portName, path, &error);
        if (!link)
            return failure(error);
    }

    QTextStream out(stdout);
    // Serving starts before the path is told, so that no early request finds nobody there.
    sim::SimServer server(line.get(), options, out);
    out << "hv7140k-sim: " << stationsText(options.stations) << ", " << options.baud << " baud\n";
    out << "listening on " << path << '\n';
    if (link)
        out << "linked " << link->path() << " -> " << path << '\n';
    out.flush();
    return quit::exec();
}
