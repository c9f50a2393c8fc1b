// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowtext.h"

#include "meaning/exceptions.h"
#include "meaningtext.h"
#include "modbus/hextext.h"
#include "trafficlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdlib>

namespace diagnostics {

using modbus::hexText;

namespace {

// The switch has no default, so that a compiler can warn of a direction added without a text.
// columnSamples lists the directions by hand and needs the new one too.
QString directionText(Direction direction)
{
    switch (direction) {
    case Direction::Sent:
        return QCoreApplication::translate("diagnostics::Rows", "发送");
    case Direction::Received:
        return QCoreApplication::translate("diagnostics::Rows", "接收");
    case Direction::Discarded:
        return QCoreApplication::translate("diagnostics::Rows", "丢弃");
    case Direction::LeftWaiting:
        return QCoreApplication::translate("diagnostics::Rows", "未取走");
    case Direction::Line:
        return QCoreApplication::translate("diagnostics::Rows", "线路");
    case Direction::Program:
        return QCoreApplication::translate("diagnostics::Rows", "程序");
    case Direction::Port:
        return QCoreApplication::translate("diagnostics::Rows", "端口");
    }
    return {};
}

// An exception is shown by the text of its code in place of the verdict's name. A CRC error keeps
// the name and adds both sums, the received one first.
QString verdictText(const TrafficRow &row)
{
    if (row.verdict == Verdict::Exception)
        return meaning::exceptionText(row.detail.exceptionCode);
    QString name = verdictName(row.verdict);
    if (row.verdict == Verdict::CrcError)
        return name + QCoreApplication::translate("diagnostics::Rows", "（收到 %1，应为 %2）")
                          .arg(modbus::crcText(row.detail.receivedCrc),
                               modbus::crcText(row.detail.computedCrc));
    return name;
}

// What row.bytes holds depends on the direction: UTF-8 text for the line and for port events,
// received bytes for the replies. The order of the tests matters, as hex is only right for what is
// left at the end.
QString bytesText(const TrafficRow &row)
{
    if (row.direction == Direction::Line ||
        (row.direction == Direction::Port && row.verdict != Verdict::SendRefused))
        return QString::fromUtf8(row.bytes);
    // A sent row is shown from its request, not from row.bytes. So is a refused send, whose
    // row.bytes hold the reason that meaningText shows.
    if (row.direction == Direction::Sent || row.direction == Direction::Port)
        return hexText(modbus::frameBytes(row.request));
    if (row.direction == Direction::Program)
        return {};
    QString shown = hexText(row.bytes);
    // A row may keep fewer bytes than arrived. With 300 arrived and 256 kept, the hex of the 256
    // is followed by the total of 300.
    if (row.arrived > row.bytes.size())
        return shown + QCoreApplication::translate("diagnostics::Rows", " …（共 %1 字节）")
                           .arg(row.arrived);
    return shown;
}

QString meaningText(const TrafficRow &row)
{
    switch (row.direction) {
    case Direction::Sent:
        return requestMeaning(row.request);
    case Direction::Received:
    case Direction::Discarded:
    case Direction::LeftWaiting: {
        // A negative exchange marks bytes that no request awaited. row.request is then the last
        // request, which strayMeaning compares them with.
        if (row.exchange < 0)
            return strayMeaning(row.bytes, row.request);
        // Empty for verdicts other than good and echo mismatch. A late row then shows its remark
        // alone, without the colon.
        const QString meaning = replyMeaning(row.request, row.bytes, row.verdict);
        // Bytes that came after the next request had left: the window credited them to that
        // one, but they answer this one.
        return row.late
                   ? QCoreApplication::translate("diagnostics::Rows",
                                                 "迟到的应答（下一请求发出之后才到）") +
                         (meaning.isEmpty()
                              ? QString()
                              : QCoreApplication::translate("diagnostics::Rows", "：") + meaning)
                   : meaning;
    }
    // Here sentNsecs is where the pause began, not a send: a difference of 12,340,000 ns reads as
    // 12.3 ms.
    case Direction::Program:
        return QCoreApplication::translate(
                   "diagnostics::Rows",
                   "程序停顿至少 %1 ms（事件循环被占用）：其间到达的字节晚取走，"
                   "延迟长不是传感器慢")
            .arg(double(row.nsecs - row.sentNsecs) / 1e6, 0, 'f', 1);
    case Direction::Port:
        // Both texts go into one arg call, which fills the places in a single pass, so that a
        // percent sign in the reason is not taken for a place.
        if (row.verdict == Verdict::SendRefused)
            return QCoreApplication::translate("diagnostics::Rows", "%1：%2")
                .arg(QString::fromUtf8(row.bytes), requestMeaning(row.request));
        break;
    // Line rows and the other port rows have their whole text in the bytes column already.
    case Direction::Line:
        break;
    }
    return {};
}

// Milliseconds from the send to this row, to one decimal: 45,678,000 ns gives 45.7. A negative
// sentNsecs means that there is no send to count from, and a program row's difference is a pause,
// not a latency.
QString latencyText(const TrafficRow &row)
{
    if (row.sentNsecs < 0 || row.direction == Direction::Program)
        return {};
    return QString::number(double(row.nsecs - row.sentNsecs) / 1e6, 'f', 1);
}

} // namespace

QString columnTitle(LogColumn column)
{
    switch (column) {
    case LogColumn::Time:
        return QCoreApplication::translate("diagnostics::Rows", "时间");
    case LogColumn::Direction:
        return QCoreApplication::translate("diagnostics::Rows", "方向");
    case LogColumn::Bytes:
        return QCoreApplication::translate("diagnostics::Rows", "字节");
    case LogColumn::Verdict:
        return QCoreApplication::translate("diagnostics::Rows", "判定");
    case LogColumn::Meaning:
        return QCoreApplication::translate("diagnostics::Rows", "含义");
    case LogColumn::Latency:
        return QCoreApplication::translate("diagnostics::Rows", "延迟(ms)");
    }
    return {};
}

QStringList columnTitles()
{
    QStringList titles;
    // Counts on the columns' values running from 0 without a gap. LogColumnCount is derived from
    // Latency, so a column added after it would be left out here until that constant follows.
    for (int c = 0; c < LogColumnCount; ++c)
        titles << columnTitle(LogColumn(c));
    return titles;
}

QStringList columnSamples(LogColumn column)
{
    QStringList samples;
    switch (column) {
    case LogColumn::Time:
        return {QStringLiteral("00:00:00.000")};
    case LogColumn::Direction:
        for (const Direction d :
             {Direction::Sent, Direction::Received, Direction::Discarded, Direction::LeftWaiting,
              Direction::Line, Direction::Program, Direction::Port})
            samples << directionText(d);
        return samples;
    case LogColumn::Bytes:
        // The reply to the window's measurement: the frame the log shows most.
        return {hexText(QByteArray(9, char(0xDD)))};
    case LogColumn::Verdict: {
        // One row serves for all samples. Only its verdict and, further down, its exception code
        // change, so a CRC error is sampled with the sums a new row holds.
        TrafficRow row;
        for (int v = 0; v < VerdictCount; ++v) {
            row.verdict = Verdict(v);
            samples << verdictText(row);
        }
        row.verdict = Verdict::Exception;
        // An exception's width depends on its code, as verdictText shows the code's text, so the
        // codes 1 to 11 are sampled one by one.
        for (int code = 1; code <= 0x0B; ++code) {
            row.detail.exceptionCode = std::uint8_t(code);
            samples << verdictText(row);
        }
        return samples;
    }
    case LogColumn::Meaning:
        break;
    case LogColumn::Latency:
        // One decimal, as latencyText writes it; a latency of 10,000 ms or more is wider than the
        // sample.
        return {QStringLiteral("9999.9")};
    }
    return samples;
}

// Builds the text anew at each call. The row's time is on the log's own clock in nanoseconds, so
// the log is needed to turn it into wall time.
QString rowText(const TrafficLog &log, const TrafficRow &row, LogColumn column)
{
    switch (column) {
    case LogColumn::Time:
        return QDateTime::fromMSecsSinceEpoch(log.wallMsecs(row.nsecs))
            .toString(QStringLiteral("HH:mm:ss.zzz"));
    case LogColumn::Direction:
        return directionText(row.direction);
    case LogColumn::Bytes:
        return bytesText(row);
    case LogColumn::Verdict:
        return verdictText(row);
    case LogColumn::Meaning:
        return meaningText(row);
    case LogColumn::Latency:
        return latencyText(row);
    }
    return {};
}

QString isoTime(qint64 wallMsecs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMsecs);
    // Qt writes an offset of 0 as "Z"; the offset is spelt out, so that every row reads alike.
    const int offsetMinutes = local.offsetFromUtc() / 60;
    // The sign is written apart from the digits. For -210 minutes, division and remainder would
    // give -3 and -30; the magnitude 210 gives 3 and 30, hence -03:30. An offset of -30 minutes
    // would lose its sign in the hours, which are 0.
    const int magnitude = std::abs(offsetMinutes);
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace diagnostics
