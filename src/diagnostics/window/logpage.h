// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;

namespace diagnostics {
class TrafficLog;
class TrafficModel;
class VerdictFilter;
} // namespace diagnostics

namespace operations {
class MessageBoxes;
}

namespace diagnostics::window {

// The traffic log: its counters, the rows of the verdicts chosen, copy and save as CSV.
class LogPage : public QWidget
{
    Q_OBJECT

public:
    LogPage(const diagnostics::TrafficLog &log, operations::MessageBoxes &messages,
            QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    QComboBox *verdictChoice() const { return m_verdicts; }
    const QList<QLabel *> &counters() const { return m_counterLabels; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sizeColumns();
    void showCounters();
    void copySelectedRows();
    void saveCsv();

    const diagnostics::TrafficLog &m_log;
    operations::MessageBoxes &m_messages;
    diagnostics::TrafficModel *m_model;
    diagnostics::VerdictFilter *m_filter;
    QWidget *m_counters;
    QList<QLabel *> m_counterLabels;
    QComboBox *m_verdicts;
    QTableView *m_table;
    // Counters are redrawn at most this often, however fast the traffic.
    QTimer m_counterRefresh;
    bool m_newestInView = true;
};

} // namespace diagnostics::window
