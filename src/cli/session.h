// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lineoptions.h"
#include "master/line.h"
#include "master/master.h"

#include <QString>
#include <memory>

namespace cli {

class CommandLine;
class Trace;

// A command's line to the sensor, open, with its master: requests one after another, each
// awaited before the next, for commands that go step by step. Ctrl+C, SIGTERM and SIGHUP stop it
// alike: a read under way is given up, a write under way is awaited, so that its outcome can be
// told, and the command asks interrupted() before its next step.
class Session
{
public:
    // On the line the command line's options name. Throws UsageError for options that are no
    // good; nothing when the line does not open, and what went wrong is told on standard error.
    static std::unique_ptr<Session> open(const CommandLine &commandLine);
    ~Session();

    // The line went: an adapter pulled out, a device server gone.
    bool isLost() const { return m_line->isLost(); }
    // The same line opened anew, once it is back; nothing while it does not open, and why is
    // told on standard error.
    std::unique_ptr<Session> openAgain() const;

    const LineOptions &options() const { return m_options; }
    master::Master &master() { return m_master; }
    // "COM1 (/dev/ttyUSB0) at 9600 baud, station 1", for messages.
    QString lineText() const;
    // The line, then the text, on standard error.
    void tell(const QString &text) const;

    // The request's outcome, once it has one.
    master::Outcome exchange(const master::Request &request);
    static bool interrupted();

    // While one lives, a stop waits for every request to end, reads as well: for steps that
    // belong together.
    class Steady
    {
    public:
        explicit Steady(Session &session) : m_session(session) { ++m_session.m_steady; }
        ~Steady() { --m_session.m_steady; }
        Steady(const Steady &) = delete;
        Steady &operator=(const Steady &) = delete;

    private:
        Session &m_session;
    };

private:
    Session(const LineOptions &options, std::unique_ptr<master::Line> line, bool verbose);
    static std::unique_ptr<Session> openLine(const LineOptions &options, bool verbose);

    LineOptions m_options;
    std::unique_ptr<master::Line> m_line;
    master::Master m_master;
    std::unique_ptr<Trace> m_trace;
    int m_steady = 0;
};

// Makes Ctrl+C, SIGTERM and SIGHUP end the event loop, once for the program.
void stopOnSignals();

} // namespace cli
