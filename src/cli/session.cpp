#include "session.h"

#include "textout.h"

#include <QEventLoop>

namespace cli {

using master::Line;
using master::Outcome;

std::unique_ptr<Session> Session::open(const CommandLine &commandLine)
{
    const LineOptions options = lineOptions(commandLine);
    QString error;
    std::unique_ptr<Line> line =
        Line::open(options.address, options.baud, QIODevice::ReadWrite, &error);
    if (!line) {
        tell(error);
        return nullptr;
    }
    return std::unique_ptr<Session>(new Session(options, std::move(line)));
}

Session::Session(const LineOptions &options, std::unique_ptr<Line> line)
    : m_options(options), m_line(std::move(line)), m_master(*m_line)
{}

Outcome Session::exchange(const master::Request &request)
{
    std::optional<Outcome> outcome;
    QEventLoop loop;
    m_master.transact(request, [&](const Outcome &o) {
        outcome = o;
        loop.quit();
    });
    while (!outcome)
        loop.exec();
    return *outcome;
}

} // namespace cli
