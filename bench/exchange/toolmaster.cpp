// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's own exchange path in the two shapes the benchmark compares.
#include "master.h"

#include "diagnostics/diagnostics.h"
#include "fieldstore.h"
#include "mainwindow.h"
#include "operations/linetalk.h"
#include "operations/measurement.h"
#include "recordingmessages.h"
#include "sandbox.h"
#include "serial/serialline.h"

#include <QTest>

using namespace app;
using namespace diagnostics;
using namespace operations;
using namespace serial;

namespace {

constexpr int kPort = 4;

// Counts a reply once LineTalk has shown and decoded it: its own connection to the line was made
// first, so this one runs after it.
void countRepliesOf(SerialLine &line, const std::function<void()> &replied)
{
    QObject::connect(&line, &SerialLine::arrived, &line,
                     [replied](const QByteArray &, const QByteArray &taken) {
                         if (!taken.isEmpty())
                             replied();
                     });
}

// LineTalk and Measurement on a FieldStore, with the diagnostics logging every exchange as the
// tool always does: everything the window does but the widgets.
class HeadlessMaster : public EventLoopMaster
{
public:
    explicit HeadlessMaster(const QString &device)
    {
        // What port selection does at start-up.
        m_line.setBaudRate(kBenchBaud);
        m_line.open(device);
        m_line.arm(1);
        m_lineTalk.setPortReady(true);
        countRepliesOf(m_line, [this] { replied(); });
    }

    int messages() const override { return int(m_messages.shown.size()); }

protected:
    void send() override { m_measurement.singleMeasurement(); }

private:
    SerialLine m_line;
    FieldStore m_form;
    RecordingMessages m_messages;
    LineTalk m_lineTalk{m_line, m_form, m_messages};
    Measurement m_measurement{m_lineTalk, m_form, m_messages};
    Diagnostics m_diagnostics{m_lineTalk};
};

// The real window, started from a comm.set that names the peer's line, shown offscreen.
class WindowMaster : public EventLoopMaster
{
public:
    explicit WindowMaster(const QString &device)
    {
        m_sandbox.linkPort(kPort, device);
        m_sandbox.writeCommSet(QByteArray::number(kPort) + ',' + QByteArray::number(kBenchBaud) +
                               "\r\n");
        m_window = std::make_unique<MainWindow>(m_messages);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the window was not shown");
        countRepliesOf(m_window->station().line(), [this] { replied(); });
    }

    int messages() const override { return int(m_messages.shown.size()); }

protected:
    void send() override { m_window->station().measurement().singleMeasurement(); }

private:
    SettingsSandbox m_sandbox;
    RecordingMessages m_messages;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace

std::unique_ptr<Master> makeToolMaster(const QString &device, bool withWindow, bool paced)
{
    std::unique_ptr<EventLoopMaster> master;
    if (withWindow)
        master = std::make_unique<WindowMaster>(device);
    else
        master = std::make_unique<HeadlessMaster>(device);
    master->setPaced(paced);
    return master;
}
