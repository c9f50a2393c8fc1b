// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/servicereport.h"

#include <QWidget>
#include <optional>

class QTabWidget;

namespace diagnostics {
class Diagnostics;
}

namespace operations {
class Form;
}

namespace serial {
class SerialLine;
struct CommSettings;
} // namespace serial

namespace diagnostics::window {

class LogPage;
class NoticeLine;
class PortsPage;
class ReportFields;
class TrendPage;

// 通信诊断: the traffic log, the trend with its recording, the ports, and the service report; a
// window of its own beside the main window, which it leaves as it is. Its news goes to its own
// status line, never to a box of the main window, whose polling goes on meanwhile.
class DiagnosticsWindow : public QWidget
{
    Q_OBJECT

public:
    // What the window shows of the rest of the tool.
    struct Sources
    {
        diagnostics::Diagnostics &diagnostics;
        const operations::Form &form;
        const serial::SerialLine &line;
        const serial::CommSettings &settings;
        // For the report; nothing when the tool was started without one.
        std::optional<diagnostics::SoilInForce> soil = std::nullopt;
    };

    explicit DiagnosticsWindow(Sources sources, QWidget *parent = nullptr);

    LogPage *logPage() const { return m_log; }
    TrendPage *trendPage() const { return m_trend; }
    PortsPage *portsPage() const { return m_ports; }
    QTabWidget *pages() const { return m_pages; }
    ReportFields *reportFields() const { return m_reportFields; }
    NoticeLine *notice() const { return m_notice; }

private:
    void exportReport();

    Sources m_sources;
    NoticeLine *m_notice;
    QTabWidget *m_pages;
    LogPage *m_log;
    TrendPage *m_trend;
    PortsPage *m_ports;
    ReportFields *m_reportFields;
};

} // namespace diagnostics::window
