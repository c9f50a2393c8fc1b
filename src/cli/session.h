#pragma once

#include "console/line.h"
#include "console/master.h"
#include "lineoptions.h"

#include <memory>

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
    Master &master() { return m_master; }

    // The request's outcome, once it has one.
    Outcome exchange(const Request &request);

private:
    Session(const LineOptions &options, std::unique_ptr<Line> line);

    LineOptions m_options;
    std::unique_ptr<Line> m_line;
    Master m_master;
};
