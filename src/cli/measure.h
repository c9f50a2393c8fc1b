#pragma once

#include "master/master.h"
#include "readingrow.h"
#include "tally.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

namespace cli {

class CommandLine;

struct MeasureOptions
{
    std::optional<std::chrono::milliseconds> interval; // nothing: one reading after another
    qint64 count = 1;                                  // 0: until stopped
    RowFormat format = RowFormat::Text;
};

// Throws UsageError.
MeasureOptions measureOptions(const CommandLine &commandLine);

// Takes readings, at the interval or one after another, and writes a row for each as it ends.
// The interval is kept on a grid from the first reading, so that no delay adds up; a reading
// that overruns it skips the grid points it passed.
class Poller : public QObject
{
    Q_OBJECT

public:
    Poller(master::Master &master, const master::Request &request, const MeasureOptions &options,
           QObject *parent = nullptr);

    void start();
    const Tally &tally() const { return m_tally; }

signals:
    // The count was reached, or the line was lost.
    void finished();

private:
    void take();
    void ended(const master::Outcome &outcome);
    void waitForNextGridPoint();

    master::Master &m_master;
    master::Request m_request;
    MeasureOptions m_options;
    ReadingRows m_rows;
    Tally m_tally;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_start;
    qint64 m_gridPoint = 0;
};

int runMeasure(const CommandLine &commandLine);

} // namespace cli
