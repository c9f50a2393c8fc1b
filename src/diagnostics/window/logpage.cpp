// SPDX-License-Identifier: GPL-3.0-or-later
#include "logpage.h"

#include "diagnostics/counttext.h"
#include "diagnostics/logcsv.h"
#include "diagnostics/rowtext.h"
#include "diagnostics/textfile.h"
#include "diagnostics/trafficlog.h"
#include "diagnostics/trafficmodel.h"
#include "diagnostics/verdictfilter.h"
#include "filechoice.h"
#include "operations/messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace diagnostics::window {

using diagnostics::LogColumnCount;
using diagnostics::TrafficLog;
using diagnostics::Verdict;
using diagnostics::VerdictFilter;

namespace {
// Twice a second is enough to read, and each redraw lays out every counter anew.
constexpr int kCounterRefreshMs = 500;
// Counter 7, counting from 0, thus goes to row 7 / 6 = 1, column 7 % 6 = 1.
constexpr int kCountersPerRow = 6;
} // namespace

// Rows flow from the log through m_model and m_filter to the table, while the counters are read
// from the log directly. The log and the messages are held by reference and must outlive the page.
LogPage::LogPage(const TrafficLog &log, operations::MessageBoxes &messages, QWidget *parent)
    : QWidget(parent), m_log(log), m_messages(messages),
      m_model(new diagnostics::TrafficModel(log, this)), m_filter(new VerdictFilter(this)),
      m_counters(new QWidget(this)), m_verdicts(new QComboBox(this)), m_table(new QTableView(this))
{
    m_filter->setSourceModel(m_model);
    // A label for each counter, none of which wraps: however narrow the window, a counter's name
    // and value stay on one line, and the rows of the grid take what does not fit beside.
    auto *counterGrid = new QGridLayout(m_counters);
    counterGrid->setContentsMargins(0, 0, 0, 0);
    // U+3000 is the full-width space, so the gap is two Chinese characters wide and grows with the
    // font.
    counterGrid->setHorizontalSpacing(2 * fontMetrics().horizontalAdvance(QChar(0x3000)));
    // The labels are made once, here; showCounters later relies on countTexts giving no more
    // entries than this.
    const qsizetype counterCount = diagnostics::countTexts(log).size();
    for (qsizetype i = 0; i < counterCount; ++i) {
        auto *label = new QLabel(m_counters);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        counterGrid->addWidget(label, int(i / kCountersPerRow), int(i % kCountersPerRow));
        m_counterLabels.append(label);
    }
    // The empty column after the last counter takes the spare width, which keeps the counters
    // together at the left.
    counterGrid->setColumnStretch(kCountersPerRow, 1);

    // Each entry carries its mask as data, so the filter needs no knowledge of the list's order.
    // The first entry matches the mask the filter starts with.
    m_verdicts->addItem(QCoreApplication::translate("diagnostics::window::LogPage", "全部"),
                        VerdictFilter::all());
    m_verdicts->addItem(QCoreApplication::translate("diagnostics::window::LogPage", "全部故障"),
                        VerdictFilter::failures());
    for (int v = 0; v < diagnostics::VerdictCount; ++v)
        m_verdicts->addItem(diagnostics::verdictName(Verdict(v)), VerdictFilter::only(Verdict(v)));
    // Connected after the list is filled: the first addItem already changes the current index and
    // would filter for nothing.
    connect(m_verdicts, &QComboBox::currentIndexChanged, this,
            [this] { m_filter->setShown(m_verdicts->currentData().toUInt()); });

    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed row heights and column widths: a table of 100,000 rows measures nothing per row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    sizeColumns();

    auto *copy = new QAction(
        QCoreApplication::translate("diagnostics::window::LogPage", "复制所选行"), m_table);
    copy->setShortcut(QKeySequence::Copy);
    // Copy works only while the table itself has the focus, so it does not take the shortcut from
    // other widgets.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &LogPage::copySelectedRows);
    // The table must own the action in its list for both the shortcut and the context menu, which
    // is made from the widget's actions.
    m_table->addAction(copy);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *copyButton = new QPushButton(
        QCoreApplication::translate("diagnostics::window::LogPage", "复制所选行"), this);
    connect(copyButton, &QPushButton::clicked, this, &LogPage::copySelectedRows);
    auto *saveButton = new QPushButton(
        QCoreApplication::translate("diagnostics::window::LogPage", "另存为CSV…"), this);
    saveButton->setObjectName(QStringLiteral("saveCsv"));
    connect(saveButton, &QPushButton::clicked, this, &LogPage::saveCsv);

    auto *bar = new QHBoxLayout;
    bar->addWidget(
        new QLabel(QCoreApplication::translate("diagnostics::window::LogPage", "显示："), this));
    bar->addWidget(m_verdicts);
    bar->addStretch();
    bar->addWidget(copyButton);
    bar->addWidget(saveButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_counters);
    layout->addLayout(bar);
    layout->addWidget(m_table);

    // Single shot, so that without traffic no timer runs.
    m_counterRefresh.setSingleShot(true);
    m_counterRefresh.setInterval(kCounterRefreshMs);
    connect(&m_counterRefresh, &QTimer::timeout, this, &LogPage::showCounters);
    // The first change starts the timer and later ones find it running: a hundred changes within
    // 500 ms lead to one redraw. It is not restarted, since steady traffic would then put the
    // redraw off for ever. A hidden page starts nothing.
    const auto refresh = [this] {
        if (isVisible() && !m_counterRefresh.isActive())
            m_counterRefresh.start();
    };
    connect(&log, &TrafficLog::rowsChanged, this, refresh);
    // Only while the newest rows are in view: an operator who scrolled back keeps his place.
    connect(m_filter, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        // Asked before the insertion, because new rows raise the maximum and the bar would then no
        // longer seem to be at its end.
        const QScrollBar *scroll = m_table->verticalScrollBar();
        m_newestInView = scroll->value() == scroll->maximum();
    });
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_newestInView && isVisible())
            m_table->scrollToBottom();
    });
}

void LogPage::sizeColumns()
{
    // Each column as wide as its title and the widest of its usual texts; the meaning takes the
    // room left, so that the latency stays in view at the window's size.
    QHeaderView *header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    const int padding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    for (int c = 0; c < LogColumnCount; ++c) {
        const auto column = diagnostics::LogColumn(c);
        if (column == diagnostics::LogColumn::Meaning) {
            // A stretched section gets its width from the header, so no samples are measured for
            // it.
            header->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        // Titles and cells may have different fonts, so each is measured with its own.
        int width = header->fontMetrics().horizontalAdvance(diagnostics::columnTitle(column));
        for (const QString &sample : diagnostics::columnSamples(column))
            width = std::max(width, m_table->fontMetrics().horizontalAdvance(sample));
        m_table->setColumnWidth(c, width + padding);
    }
}

// Catches up with what a hidden page skipped: counters were not redrawn and new rows were not
// followed. It also returns to the newest rows, wherever the table stood before.
void LogPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showCounters();
    m_table->scrollToBottom();
}

void LogPage::showCounters()
{
    const auto texts = diagnostics::countTexts(m_log);
    for (qsizetype i = 0; i < texts.size(); ++i)
        m_counterLabels[i]->setText(QStringLiteral("%1 %2").arg(texts[i].first, texts[i].second));
}

void LogPage::copySelectedRows()
{
    // The selection lists rows in the order they were picked; sorting the indexes puts them in the
    // order of the table.
    QModelIndexList rows = m_table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const QModelIndex &row : rows) {
        QStringList cells;
        // Read through the filter, whose row numbers are those of the selection; the log's own
        // numbers differ once rows are hidden.
        for (int c = 0; c < m_filter->columnCount(); ++c)
            cells << m_filter->index(row.row(), c).data().toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    // With nothing selected the clipboard keeps what it held.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void LogPage::saveCsv()
{
    const QString path = chooseSavePath(
        this, QCoreApplication::translate("diagnostics::window::LogPage", "通信记录另存为CSV"),
        QCoreApplication::translate("diagnostics::window::LogPage", "通信记录"),
        QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // Takes the log itself and not the filter, so the choice of verdicts shown does not narrow
    // what is saved.
    if (const auto failure = diagnostics::saveFile(path, diagnostics::logCsv(m_log)))
        m_messages.show(
            {QCoreApplication::translate("diagnostics::window::LogPage", "通信记录未能保存。%1")
                 .arg(*failure),
             QCoreApplication::translate("diagnostics::window::LogPage", "通信诊断"), true});
}

} // namespace diagnostics::window
