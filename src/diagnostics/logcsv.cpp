// SPDX-License-Identifier: GPL-3.0-or-later
#include "logcsv.h"

#include "rowtext.h"
#include "textfile.h"
#include "trafficlog.h"

namespace diagnostics {

QByteArray logCsv(const TrafficLog &log)
{
    QString text = csvLine(columnTitles());
    const TrafficRing &rows = log.rows();
    // Rows are addressed by sequence number, which starts at first() and not at 0, since the ring
    // drops its oldest rows.
    for (qint64 seq = rows.first(); seq < rows.end(); ++seq) {
        const TrafficRow &row = rows.at(seq);
        // Column 0 is the time, written here in ISO form in place of rowText, hence the loop from
        // 1.
        QStringList fields{isoTime(log.wallMsecs(row.nsecs))};
        for (int c = 1; c < LogColumnCount; ++c)
            fields << rowText(log, row, LogColumn(c));
        text += csvLine(fields);
    }
    return Utf8Bom + text.toUtf8();
}

} // namespace diagnostics
