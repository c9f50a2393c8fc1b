// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QTimer>

namespace diagnostics {

class TrafficLog;

// The traffic log as a table, oldest row first; its texts are made only for the rows shown.
// Views learn of new rows and verdicts at most four times a second: every announcement repaints
// the rows in view, which costs far more than logging them.
class TrafficModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The row's Verdict as an int, for filtering.
    static constexpr int VerdictRole = Qt::UserRole;

    explicit TrafficModel(const TrafficLog &log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void announce();

    const TrafficLog &m_log;
    // The rows of the log this model has announced to its views, as sequence numbers.
    qint64 m_first = 0;
    qint64 m_end = 0;
    // The first row changed since the last announcement.
    qint64 m_firstChanged = 0;
    QTimer m_announcement;
};

} // namespace diagnostics
