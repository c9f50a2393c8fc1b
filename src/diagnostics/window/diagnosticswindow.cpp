// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnosticswindow.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/servicefacts.h"
#include "diagnostics/textfile.h"
#include "filechoice.h"
#include "logpage.h"
#include "noticeline.h"
#include "portspage.h"
#include "trendpage.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace diagnostics::window {

DiagnosticsWindow::DiagnosticsWindow(Sources sources, QWidget *parent)
    : QWidget(parent, Qt::Window), m_sources(sources), m_notice(new NoticeLine(this)),
      m_pages(new QTabWidget(this)),
      m_log(new LogPage(m_sources.diagnostics.log(), m_notice->messages(), this)),
      m_trend(new TrendPage(m_sources.diagnostics.trend(), m_sources.diagnostics.log(),
                            m_sources.diagnostics.recorder(), m_notice->messages(), this)),
      m_ports(new PortsPage(m_sources.line, this))
{
    setObjectName(QStringLiteral("diagnostics"));
    setWindowTitle(QStringLiteral("通信诊断"));
    // Closing the main window ends the program, whether this window is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(1100, 700);

    m_pages->addTab(m_log, QStringLiteral("通信记录"));
    m_pages->addTab(m_trend, QStringLiteral("趋势与记录"));
    m_pages->addTab(m_ports, QStringLiteral("端口"));
    auto *report = new QPushButton(QStringLiteral("导出服务报告…"), this);
    report->setObjectName(QStringLiteral("exportReport"));
    connect(report, &QPushButton::clicked, this, &DiagnosticsWindow::exportReport);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(report, 0, Qt::AlignRight);
    layout->addWidget(m_notice);
}

void DiagnosticsWindow::exportReport()
{
    const QString path = chooseSavePath(this, QStringLiteral("导出服务报告"),
                                        QStringLiteral("服务报告"), QStringLiteral("html"));
    if (path.isEmpty())
        return;
    const diagnostics::ServiceFacts facts =
        diagnostics::serviceFacts(m_sources.form, m_sources.line, m_sources.settings);
    if (const auto failure =
            diagnostics::saveFile(path, diagnostics::serviceReport(facts, m_sources.diagnostics)))
        m_notice->tell({QStringLiteral("服务报告未能保存。%1").arg(*failure),
                        QStringLiteral("通信诊断"), true});
}

} // namespace diagnostics::window
