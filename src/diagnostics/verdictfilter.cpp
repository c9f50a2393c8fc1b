// SPDX-License-Identifier: GPL-3.0-or-later
#include "verdictfilter.h"

#include "trafficmodel.h"

namespace diagnostics {

// Keeps the rows whose verdict is in a chosen set, held as a mask with one bit per verdict.
// setShown stores the mask and has the proxy put the source rows through filterAcceptsRow again.
quint32 VerdictFilter::failures()
{
    quint32 verdicts = 0;
    for (int v = 0; v < VerdictCount; ++v)
        if (isFailure(Verdict(v)))
            verdicts |= only(Verdict(v));
    return verdicts;
}

void VerdictFilter::setShown(quint32 verdicts)
{
    m_shown = verdicts;
    invalidateRowsFilter();
}

bool VerdictFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // The role's number is the bit's position: CrcError is 2 and tests bit 1 << 2 = 4.
    return m_shown & only(Verdict(index.data(TrafficModel::VerdictRole).toInt()));
}

} // namespace diagnostics
