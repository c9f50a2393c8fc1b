#pragma once

#include <QTimer>
#include <QWidget>

class MessageBoxes;
class QComboBox;
class QLabel;
class QTableView;
class TrafficLog;
class TrafficModel;
class VerdictFilter;

// The traffic log: its counters, the rows of the verdicts chosen, copy and save as CSV.
class LogPage : public QWidget
{
    Q_OBJECT

public:
    LogPage(const TrafficLog &log, MessageBoxes &messages, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    QComboBox *verdictChoice() const { return m_verdicts; }
    QLabel *counters() const { return m_counters; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCounters();
    void copySelectedRows();
    void saveCsv();

    const TrafficLog &m_log;
    MessageBoxes &m_messages;
    TrafficModel *m_model;
    VerdictFilter *m_filter;
    QLabel *m_counters;
    QComboBox *m_verdicts;
    QTableView *m_table;
    // Counters are redrawn at most this often, however fast the traffic.
    QTimer m_counterRefresh;
    bool m_newestInView = true;
};
