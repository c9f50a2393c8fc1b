// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "commandline.h"
#include "modbus/rtubytes.h"
#include "quit/quitonsignals.h"
#include "textout.h"
#include "trace.h"

#include <QEventLoop>

namespace cli {

using master::Line;
using master::Outcome;

// Opens a line with its master as a session and turns the master's callback into a call that
// returns the outcome. open() reads the options, sets up signal handling and goes on to
// openLine(), which openAgain() shares after looking the address up anew. exchange() then runs a
// local event loop until the outcome is in or a stop cuts it short. The count that Steady raises
// decides whether a stop may do so.
void stopOnSignals()
{
    // A static local is initialised on the first call only, so further sessions do not install the
    // handling again.
    static const bool installed = quit::quitOnSignals();
    Q_UNUSED(installed);
}

std::unique_ptr<Session> Session::open(const CommandLine &commandLine)
{
    const LineOptions options = lineOptions(commandLine);
    stopOnSignals();
    return openLine(options, commandLine.isSet(QStringLiteral("verbose")));
}

std::unique_ptr<Session> Session::openAgain() const
{
    LineOptions options = m_options;
    QString error;
    // Only the address is looked up again; baud rate, station and pacing carry over in the copied
    // options.
    const auto address = master::lineAddressAgain(m_options.address, &error);
    if (!address) {
        cli::tell(error);
        return nullptr;
    }
    options.address = *address;
    // A trace exists only in a verbose session, so its presence hands that choice on.
    return openLine(options, m_trace != nullptr);
}

std::unique_ptr<Session> Session::openLine(const LineOptions &options, bool verbose)
{
    QString error;
    std::unique_ptr<Line> line =
        Line::open(options.address, options.baud, QIODevice::ReadWrite, &error);
    if (!line) {
        cli::tell(error);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    auto session = std::unique_ptr<Session>(new Session(options, std::move(line), verbose));
    if (session->m_trace)
        cli::tell(QStringLiteral("line: ") + session->lineText());
    return session;
}

// The master refers to the line and the trace to the master, so the members must stay declared in
// that order: they are built in it and destroyed in reverse.
Session::Session(const LineOptions &options, std::unique_ptr<Line> line, bool verbose)
    : m_options(options), m_line(std::move(line)), m_master(*m_line, options.pacing),
      m_trace(verbose ? std::make_unique<Trace>(m_master, m_options.address.modbusTcp) : nullptr)
{}

// Defined here because unique_ptr needs the whole Trace type to delete it, and the header only
// declares it.
Session::~Session() = default;

QString Session::lineText() const
{
    return QStringLiteral("%1 at %2 baud, station %3")
        .arg(m_options.address.name)
        .arg(m_line->baudRate())
        .arg(m_options.station);
}

void Session::tell(const QString &text) const
{
    cli::tell(QStringLiteral("%1: %2").arg(lineText(), text));
}

bool Session::interrupted()
{
    return quit::signalled();
}

Outcome Session::exchange(const master::Request &request)
{
    std::optional<Outcome> outcome;
    // After a stop not even a write is handed to the master, unless a Steady is alive.
    if (interrupted() && m_steady == 0) {
        outcome.emplace();
        outcome->interrupted = true;
        return *outcome;
    }
    // What a write did must be known before the program stops: its outcome is awaited.
    const bool awaited = request.frame[1] == modbus::WriteSingleRegister || m_steady > 0;
    QEventLoop loop;
    // The callback holds references to locals. Should it run within this call, quit() has no
    // running loop to end, and the test of outcome below skips the wait.
    m_master.exchange(request, [&](const Outcome &o) {
        outcome = o;
        loop.quit();
    });
    while (!outcome) {
        if (!interrupted()) {
            loop.exec();
        } else if (awaited) {
            // Once the application was told to quit, every event loop returns at once; the
            // events that bring the outcome are waited for directly.
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            m_master.cancel();
            outcome.emplace();
            outcome->interrupted = true;
        }
    }
    return *outcome;
}

} // namespace cli
