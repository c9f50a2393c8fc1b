#pragma once

#include "lineoptions.h"
#include "master/line.h"
#include "master/master.h"

#include <memory>

namespace cli {

class CommandLine;

// A command's line to the sensor, open, with its master: requests one after another, each
// awaited before the next, for commands that go step by step.
class Session
{
public:
    // On the line the command line's options name. Throws UsageError for options that are no
    // good; nothing when the line does not open, and what went wrong is told on standard error.
    static std::unique_ptr<Session> open(const CommandLine &commandLine);

    const LineOptions &options() const { return m_options; }
    master::Master &master() { return m_master; }

    // The request's outcome, once it has one.
    master::Outcome exchange(const master::Request &request);

private:
    Session(const LineOptions &options, std::unique_ptr<master::Line> line);

    LineOptions m_options;
    std::unique_ptr<master::Line> m_line;
    master::Master m_master;
};

} // namespace cli
