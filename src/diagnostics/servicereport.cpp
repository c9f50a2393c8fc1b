// SPDX-License-Identifier: GPL-3.0-or-later
#include "servicereport.h"

#include "about/about.h"
#include "counttext.h"
#include "diagnostics.h"
#include "fieldtext/fieldnumber.h"
#include "meaning/frametext.h"
#include "readinglabels.h"
#include "rowtext.h"
#include "sensor/reading.h"
#include "sensor/twopoint.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <cstdlib>
#include <variant>

namespace diagnostics {

using fieldtext::fieldNumber;

namespace {

// The class bad is what lastRows gives the cells of a failed row. A change of the name here must
// be made there too.
const char kStyle[] = "body{font-family:sans-serif;margin:2em;color:#111}"
                      "h1{font-size:1.5em}h2{font-size:1.15em;margin-top:1.6em}"
                      "table{border-collapse:collapse}"
                      "th,td{border:1px solid #999;padding:2px 8px;text-align:left}"
                      "th{background:#eee}td.bad{color:#c00}";

// Texts from fields, files and the log pass through here before they stand between tags, so that
// an angle bracket or an ampersand is shown and not read as markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Makes one table row and escapes each text itself, so callers pass plain text; escaping
// beforehand would show the entities. The attributes go in as they are, right behind the tag's
// name, and must therefore begin with a space.
QString cells(const QStringList &texts, const char *tag = "td", const QString &attributes = {})
{
    QString row = QStringLiteral("<tr>");
    // The three values go into one arg call, so that a percent sign followed by a digit in an
    // attribute or a text stays as it is. The first place occurs twice, for the opening and the
    // closing tag.
    for (const QString &text : texts)
        row +=
            QStringLiteral("<%1%2>%3</%1>").arg(QLatin1StringView(tag), attributes, escaped(text));
    return row + QStringLiteral("</tr>\n");
}

// The header is plain text, which cells escapes, but the rows must be finished markup from cells.
// An empty string among them adds nothing, which facts uses for a row that may be absent.
QString table(const QStringList &header, const QStringList &rows)
{
    return QStringLiteral("<table>\n") + cells(header, "th") + rows.join(QString()) +
           QStringLiteral("</table>\n");
}

QString timeText(qint64 wallMsecs)
{
    // Local time without an offset; the zone row in facts tells the reader which zone applies.
    return QDateTime::fromMSecsSinceEpoch(wallMsecs).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A section with nothing to tell says so in a few words.
QString notDone(const QString &text)
{
    return QStringLiteral("<p>%1</p>\n").arg(escaped(text));
}

// A field of nothing but spaces counts as unfilled. Other text is returned as it was typed, spaces
// at its ends included.
QString orUnfilled(const QString &text)
{
    return text.trimmed().isEmpty() ? QCoreApplication::translate("diagnostics::Report", "未填写")
                                    : text;
}

// "Asia/Shanghai（UTC+08:00）": the zone of every time in the report.
QString timeZoneText(const QDateTime &at)
{
    const int offset = at.offsetFromUtc();
    // The offset is in seconds and its sign is written separately, so the digits come from the
    // magnitude: 19,800 s are 330 minutes, shown as 05:30.
    const int minutes = std::abs(offset) / 60;
    return QCoreApplication::translate("diagnostics::Report", "%1（UTC%2%3:%4）")
        .arg(QString::fromUtf8(at.timeZone().id()),
             offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// "loam.json（线性拟合，站号 1，6 个样本，R² 0.9987，RMSE 0.45，读数 8.20–45.30 %）".
QString soilText(const SoilInForce &soil)
{
    const soil::Fit &fit = soil.calibration.fit;
    // Each arg call fills the lowest numbered places still open, so the calls must stay in the
    // order of the numbers. A model other than the linear one is named quadratic.
    return QCoreApplication::translate("diagnostics::Report",
                                       "%1（%2拟合，站号 %3，%4 个样本，R² %5，RMSE %6，读数 "
                                       "%7–%8 %）")
        .arg(soil.file, fit.model == soil::Model::Linear
                            ? QCoreApplication::translate("diagnostics::Report", "线性")
                            : QCoreApplication::translate("diagnostics::Report", "二次"))
        .arg(soil.calibration.station)
        .arg(fit.n)
        .arg(fit.r2, 0, 'f', 4)
        .arg(fit.rmse, 0, 'f', 2)
        .arg(fit.readingMin, 0, 'f', 2)
        .arg(fit.readingMax, 0, 'f', 2);
}

QString facts(const ServiceFacts &f)
{
    // Without a soil calibration in force this stays empty and the table ends with the reply
    // timeout.
    const QString soil =
        f.soil ? cells({QCoreApplication::translate("diagnostics::Report", "土壤标定文件"),
                        soilText(*f.soil)})
               : QString();
    // Only customer, site and technician are marked when unfilled. The port settings are shown as
    // the texts that ServiceFacts carries, without a check here.
    return table(
        {QCoreApplication::translate("diagnostics::Report", "项目"),
         QCoreApplication::translate("diagnostics::Report", "内容")},
        {cells({QCoreApplication::translate("diagnostics::Report", "日期"),
                f.created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}),
         cells(
             {QCoreApplication::translate("diagnostics::Report", "时区"), timeZoneText(f.created)}),
         cells(
             {QCoreApplication::translate("diagnostics::Report", "客户"), orUnfilled(f.customer)}),
         cells({QCoreApplication::translate("diagnostics::Report", "现场"), orUnfilled(f.site)}),
         cells({QCoreApplication::translate("diagnostics::Report", "技术员"),
                orUnfilled(f.technician)}),
         cells({QCoreApplication::translate("diagnostics::Report", "程序版本"), f.version}),
         cells({QCoreApplication::translate("diagnostics::Report", "串口"), f.port}),
         cells({QCoreApplication::translate("diagnostics::Report", "设备"), f.device}),
         cells({QCoreApplication::translate("diagnostics::Report", "波特率"), f.baud}),
         cells({QCoreApplication::translate("diagnostics::Report", "站号"), f.station}),
         cells({QCoreApplication::translate("diagnostics::Report", "轮询间隔"), f.pollInterval}),
         cells({QCoreApplication::translate("diagnostics::Report", "应答超时"), f.replyTimeout}),
         soil});
}

QString readings(const ReadingSummary &summary)
{
    // Without a reading there is no latest, lowest or highest value to show, so the summary's
    // other fields are not looked at.
    if (summary.readings == 0)
        return notDone(QCoreApplication::translate("diagnostics::Report", "无测量"));
    const auto values = [](const QString &what, float moisture, float temperature) {
        return cells({what, QString::number(double(moisture), 'f', 2),
                      QString::number(double(temperature), 'f', 2)});
    };
    // Each quantity has its own extremes, so the row of the lowest values may pair a moisture and
    // a temperature from different measurements.
    const auto &m = summary.moisture;
    const auto &t = summary.temperature;
    // The summary keeps the time of the latest reading in seconds, while timeText takes
    // milliseconds: 1000.25 s become 1,000,250 ms.
    return table(
        {QCoreApplication::translate("diagnostics::Report", "测量（共 %1 次正常）")
             .arg(summary.readings),
         moistureLabel(), temperatureLabel()},
        {values(QCoreApplication::translate("diagnostics::Report", "最新 %1")
                    .arg(timeText(qint64(summary.latestSeconds * 1000))),
                m.latest, t.latest),
         values(QCoreApplication::translate("diagnostics::Report", "最低"), m.lowest, t.lowest),
         values(QCoreApplication::translate("diagnostics::Report", "最高"), m.highest, t.highest)});
}

QString parameters(const SensorSnapshot &snapshot)
{
    // The resistance alone is enough for a table; the parameters then all appear as not read.
    bool anyKnown = snapshot.resistance().has_value();
    for (int i = 0; i < sensor::ParameterCount; ++i)
        anyKnown = anyKnown || snapshot.parameter(i).has_value();
    if (!anyKnown)
        return notDone(QCoreApplication::translate("diagnostics::Report", "未读参数"));
    QStringList rows;
    // The index is at once the number shown, the place in the snapshot and the value of
    // sensor::Parameter, so the three must keep the same order.
    for (int i = 0; i < sensor::ParameterCount; ++i) {
        const auto &known = snapshot.parameter(i);
        // An unknown parameter keeps its row, with the last two cells empty, so that the numbering
        // has no gaps and the reader sees what was not read.
        if (!known) {
            rows << cells({QString::number(i), meaning::parameterLabel(sensor::Parameter(i)),
                           QCoreApplication::translate("diagnostics::Report", "未读出"), QString(),
                           QString()});
            continue;
        }
        // The raw register value stands beside its engineering value. The source tells a value
        // read from the sensor from one known by a confirmed write, with the time of either.
        rows << cells(
            {QString::number(i), meaning::parameterLabel(sensor::Parameter(i)),
             QString::number(known->raw),
             meaning::parameterValueText(sensor::Parameter(i), known->raw),
             (known->written ? QCoreApplication::translate("diagnostics::Report", "写入确认 ")
                             : QCoreApplication::translate("diagnostics::Report", "读出 ")) +
                 timeText(known->wallMsecs)});
    }
    // The resistance is no parameter, so it has a dash for its number, and it gets a row only when
    // it is known.
    if (const auto &resistance = snapshot.resistance())
        rows << cells({QStringLiteral("–"),
                       QCoreApplication::translate("diagnostics::Report", "PT100电阻（寄存器8）"),
                       QString::number(resistance->raw),
                       meaning::resistanceText(sensor::resistanceOhmOf(resistance->raw)),
                       QCoreApplication::translate("diagnostics::Report", "读出 ") +
                           timeText(resistance->wallMsecs)});
    return table({QCoreApplication::translate("diagnostics::Report", "序号"),
                  QCoreApplication::translate("diagnostics::Report", "参数"),
                  QCoreApplication::translate("diagnostics::Report", "原始值"),
                  QCoreApplication::translate("diagnostics::Report", "工程值"),
                  QCoreApplication::translate("diagnostics::Report", "来源")},
                 rows);
}

// Computes the correction anew from the four field texts; the report carries no stored result.
// Each way it can fail is answered with a sentence that takes the result's place in the table.
QString calibrationResult(const ServiceFacts &f)
{
    // A text that is not a number gives an empty optional, which must be ruled out before the
    // values are taken below.
    const auto lowTrue = fieldNumber(f.lowTrue);
    const auto lowReading = fieldNumber(f.lowReading);
    const auto highTrue = fieldNumber(f.highTrue);
    const auto highReading = fieldNumber(f.highReading);
    if (!lowTrue || !lowReading || !highTrue || !highReading)
        return QCoreApplication::translate("diagnostics::Report", "无法计算：有输入不是数字");
    // The true values come first and the readings after them, each pair with the low point before
    // the high one. The table in calibration goes point by point instead, so its order must not be
    // copied here.
    const auto result =
        sensor::twoPointCorrection({*lowTrue, *highTrue, *lowReading, *highReading});
    // The result holds either a fault or a correction. A fault other than readings that do not
    // rise is reported as a slope or an offset out of range.
    if (const auto *fault = std::get_if<sensor::CalibrationFault>(&result))
        return *fault == sensor::CalibrationFault::ReadingsNotRising
                   ? QCoreApplication::translate("diagnostics::Report",
                                                 "无法计算：高温点读数 RB 不大于低温点读数 RA")
                   : QCoreApplication::translate("diagnostics::Report",
                                                 "无法计算：斜率或偏移量超出范围");
    // std::get throws when the variant holds something else, so the fault has to be dealt with
    // before this line.
    const auto &correction = std::get<sensor::Correction>(result);
    // The offset has up to seven significant digits, with an exponent where it is very small or
    // large: -12.5 stays -12.5, and 0.00001 becomes 1E-05.
    return QCoreApplication::translate("diagnostics::Report", "LA = %1，OF = %2")
        .arg(correction.slope)
        .arg(double(correction.offset), 0, 'G', 7);
}

// A reading the calibration took from the sensor: the fields start at 0, which no PT100 reads.
bool wasRead(const QString &reading)
{
    // Text that is not a number counts as not read, just as 0.00 does, while 100.25 counts as
    // read.
    const auto ohm = fieldNumber(reading);
    return ohm && *ohm > 0;
}

// The two readings alone decide how far the calibration got: neither means not calibrated, one
// names the point still to be read, both give the table.
QString calibration(const ServiceFacts &f)
{
    const bool low = wasRead(f.lowReading);
    const bool high = wasRead(f.highReading);
    if (!low && !high)
        return notDone(QCoreApplication::translate("diagnostics::Report", "未校准"));
    if (!low || !high)
        return notDone(
            low ? QCoreApplication::translate("diagnostics::Report", "未完成：未读高温点阻值 RB")
                : QCoreApplication::translate("diagnostics::Report", "未完成：未读低温点阻值 RA"));
    // The fields are shown as they were typed. A true value that is not a number still gets its
    // row, and the result's row says why nothing could be computed.
    return table({QCoreApplication::translate("diagnostics::Report", "项目"),
                  QCoreApplication::translate("diagnostics::Report", "值")},
                 {cells({QCoreApplication::translate("diagnostics::Report", "低温点真实电阻 RL"),
                         f.lowTrue}),
                  cells({QCoreApplication::translate("diagnostics::Report", "低温点传感器读数 RA"),
                         f.lowReading}),
                  cells({QCoreApplication::translate("diagnostics::Report", "高温点真实电阻 RH"),
                         f.highTrue}),
                  cells({QCoreApplication::translate("diagnostics::Report", "高温点传感器读数 RB"),
                         f.highReading}),
                  cells({QCoreApplication::translate("diagnostics::Report", "计算结果"),
                         calibrationResult(f)})});
}

QString counters(const TrafficLog &log)
{
    const TrafficCounts &counts = log.counts();
    // Time 0 on the log's clock is where its counting starts, so the reader learns the period that
    // the counts cover.
    const QString since = timeText(log.wallMsecs(0));
    // Also keeps the success rate below from dividing by zero.
    if (counts.exchanges == 0)
        return notDone(
            QCoreApplication::translate("diagnostics::Report", "无通信（自 %1 起）").arg(since));
    const qint64 good = counts.of(Verdict::Good);
    // The rate has one decimal and stands beside the two counts it comes from: 197 good ones of
    // 200 exchanges give 98.5.
    QStringList rows{
        cells({QCoreApplication::translate("diagnostics::Report", "计数起点"), since}),
        cells({QCoreApplication::translate("diagnostics::Report", "成功率"),
               QCoreApplication::translate("diagnostics::Report", "%1 %（%2 / %3 次交换正常）")
                   .arg(QString::number(100.0 * double(good) / double(counts.exchanges), 'f', 1))
                   .arg(good)
                   .arg(counts.exchanges)})};
    // The names and values come from countTexts as plain text, and cells escapes them.
    for (const auto &[name, value] : countTexts(log))
        rows << cells({name, value});
    return table({QCoreApplication::translate("diagnostics::Report", "计数"),
                  QCoreApplication::translate("diagnostics::Report", "值")},
                 rows);
}

QString lastRows(const TrafficLog &log)
{
    QStringList rows;
    const TrafficRing &ring = log.rows();
    if (ring.size() == 0)
        return notDone(QCoreApplication::translate("diagnostics::Report", "无通信记录"));
    // Sequence numbers run from first() up to, but not including, end(). With first() at 100,
    // end() at 1000 and a limit of 20, the rows from 980 on are shown; with fewer rows than the
    // limit, the larger bound first() keeps the loop within what the ring holds.
    for (qint64 seq = std::max(ring.first(), ring.end() - ReportRows); seq < ring.end(); ++seq) {
        const TrafficRow &row = ring.at(seq);
        QStringList texts;
        for (int c = 0; c < LogColumnCount; ++c)
            texts << rowText(log, row, LogColumn(c));
        // The class goes on every cell of the row, as the style colours cells and not rows.
        rows << cells(texts, "td",
                      isFailure(row.verdict) ? QStringLiteral(" class=\"bad\"") : QString());
    }
    // The titles come in the order of LogColumn, the same that the loop above follows for the
    // cells.
    return table(columnTitles(), rows);
}

// Who made the program that wrote the report, as its window's footer names the maker.
QString makerLine()
{
    const about::Maker maker = about::maker();
    QString text =
        QCoreApplication::translate("diagnostics::Report", "软件提供方：%1").arg(maker.name);
    // The phone is left out with its label when there is none; name and web address are written in
    // any case.
    if (!maker.phone.isEmpty())
        text +=
            QCoreApplication::translate("diagnostics::Report", " 联系电话：%1").arg(maker.phone);
    text += QCoreApplication::translate("diagnostics::Report", " 网址：%1").arg(maker.web);
    // Escaped once, after the parts are joined, as none of them is escaped before.
    return QStringLiteral("<p>%1</p>\n").arg(escaped(text));
}

} // namespace

// Builds the page from top to bottom, each section's heading followed by the markup its helper
// returns. The helpers do their own escaping, so their results must be added as they are.
QByteArray serviceReport(const ServiceFacts &f, const Diagnostics &diagnostics)
{
    const TrafficLog &log = diagnostics.log();
    // The style is the only text filled in here. The sections are appended afterwards, so that a
    // percent sign in them never meets an arg call.
    QString html =
        QCoreApplication::translate("diagnostics::Report",
                                    "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n"
                                    "<meta charset=\"utf-8\">\n<title>HV7140K 服务报告</title>\n"
                                    "<style>%1</style>\n</head>\n<body>\n"
                                    "<h1>HV7140K 土壤水分温度传感器 服务报告</h1>\n")
            .arg(QLatin1StringView(kStyle));
    html += QCoreApplication::translate("diagnostics::Report", "<h2>基本信息</h2>\n") + facts(f);
    html += QCoreApplication::translate("diagnostics::Report", "<h2>本次运行的测量</h2>\n") +
            readings(diagnostics.trend().summary());
    html += QCoreApplication::translate("diagnostics::Report",
                                        "<h2>参数（最近一次读出或写入确认）</h2>\n") +
            parameters(diagnostics.snapshot());
    html += QCoreApplication::translate("diagnostics::Report", "<h2>温度两点法校准</h2>\n") +
            calibration(f);
    html +=
        QCoreApplication::translate("diagnostics::Report", "<h2>通信统计</h2>\n") + counters(log);
    // The heading names the limit, not the number of rows that follow: a log that is still short
    // shows fewer.
    html += QCoreApplication::translate("diagnostics::Report", "<h2>最近 %1 条通信记录</h2>\n")
                .arg(ReportRows) +
            lastRows(log);
    html += makerLine();
    html += QStringLiteral("</body>\n</html>\n");
    // Must stay UTF-8, the charset that the page's head declares.
    return html.toUtf8();
}

} // namespace diagnostics
