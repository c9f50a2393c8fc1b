// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "verdict.h"

#include <QSortFilterProxyModel>

namespace diagnostics {

// The rows of some verdicts only.
class VerdictFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // With 19 verdicts this is (1 << 19) - 1 = 524287, bits 0 to 18. The formula holds up to 31
    // verdicts: a shift by 32 is undefined.
    static quint32 all() { return (1u << VerdictCount) - 1; }
    static quint32 failures();
    static quint32 only(Verdict verdict) { return 1u << int(verdict); }

    void setShown(quint32 verdicts);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Until setShown is called, rows of every verdict pass.
    quint32 m_shown = all();
};

} // namespace diagnostics
