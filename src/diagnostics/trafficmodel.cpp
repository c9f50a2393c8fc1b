// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficmodel.h"

#include "rowtext.h"
#include "trafficlog.h"

#include <QBrush>

namespace diagnostics {

namespace {
const QColor kFailureColour(200, 0, 0);
constexpr int kAnnouncementMs = 250;
} // namespace

TrafficModel::TrafficModel(const TrafficLog &log, QObject *parent)
    : QAbstractTableModel(parent), m_log(log), m_first(log.rows().first()), m_end(log.rows().end())
{
    m_announcement.setSingleShot(true);
    m_announcement.setInterval(kAnnouncementMs);
    connect(&m_announcement, &QTimer::timeout, this, &TrafficModel::announce);
    connect(&log, &TrafficLog::rowsChanged, this, [this](qint64 first) {
        // A running timer means changes are pending: the lowest row is kept, so 120 and then 95
        // are announced from 95. The timer is not restarted, or steady traffic would put the
        // announcement off for good.
        m_firstChanged = m_announcement.isActive() ? std::min(m_firstChanged, first) : first;
        if (!m_announcement.isActive())
            m_announcement.start();
    });
}

// Brings the announced range up to the log's in the order removed, changed, added, so that row
// numbers match what the views know at each step. With 100 to 199 announced and the log now
// holding 130 to 229, 30 rows go from the top and 30 are inserted as rows 70 to 99.
void TrafficModel::announce()
{
    const TrafficRing &rows = m_log.rows();
    if (const qint64 gone = std::min(rows.first(), m_end) - m_first; gone > 0) {
        beginRemoveRows({}, 0, int(gone - 1));
        m_first += gone;
        endRemoveRows();
    }
    // Rows dropped before they were ever shown are not shown now.
    if (m_first == m_end)
        m_first = m_end = std::max(m_end, rows.first());
    // Stops at the last row already announced; newer ones reach the views through the insertion
    // below.
    if (const qint64 changed = std::max(m_firstChanged, m_first); changed < m_end)
        emit dataChanged(index(int(changed - m_first), 0),
                         index(int(m_end - 1 - m_first), LogColumnCount - 1));
    if (rows.end() > m_end) {
        beginInsertRows({}, int(m_end - m_first), int(rows.end() - 1 - m_first));
        m_end = rows.end();
        endInsertRows();
    }
}

int TrafficModel::rowCount(const QModelIndex &parent) const
{
    // Counts the announced rows, not the log's, which may have moved on since.
    return parent.isValid() ? 0 : int(m_end - m_first);
}

int TrafficModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LogColumnCount;
}

QVariant TrafficModel::data(const QModelIndex &index, int role) const
{
    const qint64 seq = m_first + index.row();
    // The log can drop a row before announce() removes it here; until then the row reads as empty.
    if (!index.isValid() || !m_log.rows().contains(seq))
        return {};
    const TrafficRow &row = m_log.rows().at(seq);
    switch (role) {
    case Qt::DisplayRole:
        return rowText(m_log, row, LogColumn(index.column()));
    case Qt::ForegroundRole:
        return isFailure(row.verdict) ? QVariant(QBrush(kFailureColour)) : QVariant();
    case VerdictRole:
        return int(row.verdict);
    }
    return {};
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range is checked before the section is cast to a column.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < LogColumnCount)
        return columnTitle(LogColumn(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace diagnostics
