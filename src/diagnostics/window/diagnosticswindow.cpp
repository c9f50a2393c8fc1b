// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnosticswindow.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/reportpdf.h"
#include "diagnostics/servicefacts.h"
#include "diagnostics/textfile.h"
#include "filechoice.h"
#include "logpage.h"
#include "noticeline.h"
#include "portspage.h"
#include "reportfields.h"
#include "trendpage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace diagnostics::window {

// Builds the diagnostics window from three tabbed pages, a bar for the service report and a notice
// line, and writes the report on request. Members are initialised in the order the class declares
// them: m_sources and m_notice must stay ahead of the pages, which are built from both, and the
// sources parameter has been moved from by then. Sources holds references, so what they refer to
// must outlive the window. The pages and the export share one notice line for their news.
DiagnosticsWindow::DiagnosticsWindow(Sources sources, QWidget *parent)
    : QWidget(parent, Qt::Window), m_sources(std::move(sources)), m_notice(new NoticeLine(this)),
      m_pages(new QTabWidget(this)),
      m_log(new LogPage(m_sources.diagnostics.log(), m_notice->messages(), this)),
      m_trend(new TrendPage(m_sources.diagnostics.trend(), m_sources.diagnostics.log(),
                            m_sources.diagnostics.recorder(), m_notice->messages(), this)),
      m_ports(new PortsPage(m_sources.line, this)),
      m_reportFields(new ReportFields(m_notice->messages(), this))
{
    setObjectName(QStringLiteral("diagnostics"));
    setWindowTitle(
        QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "通信诊断"));
    // Closing the main window ends the program, whether this window is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(1100, 700);

    // The tab widget becomes the parent of each page added, replacing the window given at
    // construction; the member pointers stay valid but own nothing.
    m_pages->addTab(
        m_log, QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "通信记录"));
    m_pages->addTab(m_trend, QCoreApplication::translate("diagnostics::window::DiagnosticsWindow",
                                                         "趋势与记录"));
    m_pages->addTab(m_ports,
                    QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "端口"));
    auto *report = new QPushButton(
        QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "导出服务报告…"),
        this);
    report->setObjectName(QStringLiteral("exportReport"));
    connect(report, &QPushButton::clicked, this, &DiagnosticsWindow::exportReport);

    auto *reportBar = new QHBoxLayout;
    reportBar->addWidget(m_reportFields, 1);
    reportBar->addWidget(report);
    auto *layout = new QVBoxLayout(this);
    // Only the tabs have a stretch factor, so extra height goes to them and not to the report bar
    // or the notice line.
    layout->addWidget(m_pages, 1);
    layout->addLayout(reportBar);
    layout->addWidget(m_notice);
}

// Runs from the choice of a path through gathering facts and building HTML to saving; only a
// failed save is reported.
void DiagnosticsWindow::exportReport()
{
    const QString path = chooseSavePath(
        this, QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "导出服务报告"),
        QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "服务报告"),
        {QStringLiteral("html"), QStringLiteral("pdf")});
    if (path.isEmpty())
        return;
    // Gathered after the path is chosen, so that the report holds the form, line and settings as
    // they are at export, not as they were when the button was clicked.
    diagnostics::ServiceFacts facts =
        diagnostics::serviceFacts(m_sources.form, m_sources.line, m_sources.settings);
    // These come from what the operator typed into the report bar, so they are filled in on top of
    // the gathered facts.
    facts.customer = m_reportFields->customer()->text();
    facts.site = m_reportFields->site()->text();
    facts.technician = m_reportFields->technician()->text();
    facts.soil = m_sources.soil;
    const QByteArray html = diagnostics::serviceReport(facts, m_sources.diagnostics);
    // The path's ending alone decides the format, in either case of letters: "report.PDF" is saved
    // as PDF, any other ending as HTML. The PDF is made from the same HTML, so both carry one
    // report.
    const bool pdf = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (const auto failure = diagnostics::saveFile(path, pdf ? diagnostics::reportPdf(html) : html))
        m_notice->tell(
            {QCoreApplication::translate("diagnostics::window::DiagnosticsWindow",
                                         "服务报告未能保存。%1")
                 .arg(*failure),
             QCoreApplication::translate("diagnostics::window::DiagnosticsWindow", "通信诊断"),
             true});
}

} // namespace diagnostics::window
