// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/reportpdf.h"
#include "diagnostics/servicefacts.h"
#include "diagnostics/servicereport.h"
#include "diagnostics/window/noticeline.h"
#include "diagnostics/window/reportfields.h"
#include "eventloop.h"
#include "fullfilesystem.h"
#include "language.h"
#include "measurementlog.h"
#include "modbus/request.h"
#include "operatorsteps.h"
#include "serial/commsettings.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTranslator>

using namespace app;
using namespace diagnostics;
using namespace diagnostics::window;
using namespace modbus;
using namespace operations;

// The service report: what it tells of the session, as HTML and as PDF, and the fields the
// technician fills in for it.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    // As the program does.
    void initTestCase() { app::installTranslations(app::Language::Chinese); }

    void reportFieldsOnAFullDisk();
    void reportFieldsOfAnEarlierVersion();
    void reportTellsTheSession();
    void reportInEnglishLabelsItsCells();
    void reportPdfTextIsWhatItShows_data();
    void reportPdfTextIsWhatItShows();
    void reportSaysWhatWasNotDone_data();
    void reportSaysWhatWasNotDone();
    void reportNamesTheMaker();
    void reportNamesTheSoilCalibration();
};

namespace {

// Text as an input method commits it once the operator has picked the characters.
void typeChinese(QWidget *field, const QString &text)
{
    field->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// The report the export button writes to the path, the dialog answered with it, or with what is
// typed in the type chosen.
QByteArray exportedReport(DiagnosticsWindow *diagnostics, const QString &path,
                          const QString &typed = {}, const QString &type = {},
                          QString *nameForType = nullptr)
{
    answerNextFileDialog(typed.isEmpty() ? path : typed, type, nameForType);
    QTest::mouseClick(diagnostics->findChild<QPushButton *>(QStringLiteral("exportReport")),
                      Qt::LeftButton);
    QFile file(path);
    if (!QTest::qWaitFor([&] { return file.exists(); }) || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The report 通信诊断 exports for the station's fields and line on COM4, where the station's
// fixture opened it, before the technician fills in a field.
QString reportOf(StationFixture &f)
{
    const serial::CommSettings com4{4, 9600};
    return QString::fromUtf8(
        serviceReport(serviceFacts(f.form, f.line(), com4), f.station.diagnostics()));
}

// The text of a PDF file as poppler reads it; nothing where poppler-utils is not installed.
std::optional<QString> pdfText(const QString &path)
{
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (reader.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(reader,
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Copied or searched, the PDF's text is the characters it shows: the ideographs, not the CJK
// radicals that share their glyphs, and letters, not the ligatures that join them.
void TestReport::reportPdfTextIsWhatItShows_data()
{
    QTest::addColumn<QString>("shown");
    QTest::newRow("Chinese") << QStringLiteral("土壤水分温度 最高 大 长 门 马 车 见");
    QTest::newRow("English") << QStringLiteral("office affine fine flow float");
}

void TestReport::reportPdfTextIsWhatItShows()
{
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("report.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reportPdf(
        QStringLiteral("<html><body><h1>%1</h1><p>%1</p></body></html>").arg(shown).toUtf8()));
    file.close();
    const auto text = pdfText(file.fileName());
    if (!text)
        QSKIP("pdftotext is not installed");
    QCOMPARE(text->split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 2),
             (QStringList{shown, shown}));
}

void TestReport::reportTellsTheSession()
{
    QTemporaryDir folder;
    auto f = std::make_unique<WindowFixture>();
    int request = 0;
    // The third measurement gets no reply.
    const QList<QList<std::uint16_t>> replies = {{3000, 2100}, {3500, 1950}, {}, {3250, 2000}};
    ScriptedSensor sensor(f->pty, [&](const QByteArray &) {
        const QList<std::uint16_t> values = replies.value(request++);
        return values.isEmpty() ? QByteArray() : readReply(1, values);
    });
    const TrafficLog &log = logOf(*f);
    for (int n = 1; n <= 4; ++n) {
        f->click(Action::MeasureOnce);
        QVERIFY(runUntil([&] { return log.counts().exchanges == n && !log.awaitsReply(); }));
    }
    f->window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f->window->diagnosticsWindow();
    ReportFields *fields = diagnostics->reportFields();
    typeChinese(fields->customer(), QStringLiteral("华北农场"));
    typeChinese(fields->site(), QStringLiteral("3号温室"));
    typeChinese(fields->technician(), QStringLiteral("王工"));

    const QString html = QString::fromUtf8(
        exportedReport(diagnostics, folder.filePath(QStringLiteral("服务报告.html"))));
    const qint64 timeOut =
        modbus::replyTimeout(sealedFrame(readRegistersHead(1, 0, 2)), 9600).count();
    const QStringList told = {
        QStringLiteral("<td>客户</td><td>华北农场</td>"),
        QStringLiteral("<td>现场</td><td>3号温室</td>"),
        QStringLiteral("<td>技术员</td><td>王工</td>"),
        QStringLiteral("<td>时区</td><td>%1（UTC")
            .arg(QString::fromUtf8(QTimeZone::systemTimeZoneId())),
        QStringLiteral("<td>轮询间隔</td><td>1000 ms</td>"),
        QStringLiteral("<td>应答超时</td><td>%1 ms（测量读 2 个寄存器，9600 bit/s）</td>")
            .arg(timeOut),
        QStringLiteral("<th>测量（共 3 次正常）</th><th>水分(%)</th><th>温度(℃)</th>"),
        QStringLiteral("</td><td>32.50</td><td>20.00</td></tr>"),
        QStringLiteral("<td>最低</td><td>30.00</td><td>19.50</td>"),
        QStringLiteral("<td>最高</td><td>35.00</td><td>21.00</td>"),
        QStringLiteral("<td>成功率</td><td>75.0 %（3 / 4 次交换正常）</td>"),
        QStringLiteral("<td>计数起点</td><td>%1</td>")
            .arg(QDateTime::fromMSecsSinceEpoch(log.wallMsecs(0))
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        QStringLiteral("<h2>温度两点法校准</h2>\n<p>未校准</p>"),
        QStringLiteral("<p>未读参数</p>")};
    for (const QString &text : told)
        QVERIFY2(html.contains(text), qPrintable(text));
    QVERIFY(html.contains(QRegularExpression(
        QStringLiteral("<td>最新 \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d</td><td>32.50</td>"))));

    // The same report as a PDF, chosen by its type in the same dialog: the name takes its ending.
    QString nameForPdf;
    const QString pdfPath = folder.filePath(QStringLiteral("服务报告.pdf"));
    const QByteArray pdf =
        exportedReport(diagnostics, pdfPath, folder.filePath(QStringLiteral("服务报告")),
                       QStringLiteral("PDF"), &nameForPdf);
    QVERIFY2(nameForPdf.endsWith(QLatin1String(".pdf")), qPrintable(nameForPdf));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.size() > 10000);
    if (const auto text = pdfText(pdfPath)) {
        for (const QString &words :
             {QStringLiteral("HV7140K 土壤水分温度传感器 服务报告"), QStringLiteral("华北农场"),
              QStringLiteral("王工"), QStringLiteral("未校准"), QStringLiteral("75.0 %")})
            QVERIFY2(text->contains(words), qPrintable(words + QLatin1Char('\n') + *text));
    }

    // The fields are there again in the next run, from the settings folder.
    f->window.reset();
    QVERIFY(QFile::exists(f->sandbox.folder() + QStringLiteral("/report.json")));
    f->window = std::make_unique<MainWindow>(f->messages);
    f->window->openDiagnostics();
    ReportFields *again = f->window->diagnosticsWindow()->reportFields();
    QCOMPARE(again->customer()->text(), QStringLiteral("华北农场"));
    QCOMPARE(again->site()->text(), QStringLiteral("3号温室"));
    QCOMPARE(again->technician()->text(), QStringLiteral("王工"));
}

// In English, the labels of the report's rows and columns start with a capital, as do the
// sections that tell what was not done.
void TestReport::reportInEnglishLabelsItsCells()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/hv7140k-tool_en.qm")));
    QCoreApplication::installTranslator(&english);
    StationFixture f;
    ScriptedSensor sensor(f.pty, [](const QByteArray &) { return readReply(1, {3000, 2100}); });
    const TrafficLog &log = logOf(f);
    f.run(Action::MeasureOnce);
    QVERIFY(runUntil([&] { return log.counts().exchanges == 1 && !log.awaitsReply(); }));
    const QString html = reportOf(f);
    for (const QString &text :
         {QStringLiteral("<th>Item</th><th>Value</th>"), QStringLiteral("<td>Serial port</td>"),
          QStringLiteral("<td>Polling interval</td><td>1000 ms</td>"),
          QStringLiteral("<th>Measurements (1 good in all)</th><th>Moisture (%)</th>"
                         "<th>Temperature (°C)</th>"),
          QStringLiteral("<td>Lowest</td><td>30.00</td><td>21.00</td>"),
          QStringLiteral("<p>Parameters not read</p>"), QStringLiteral("<p>Not calibrated</p>"),
          QStringLiteral("<td>Success rate</td>")})
        QVERIFY2(html.contains(text), qPrintable(text));
}

void TestReport::reportSaysWhatWasNotDone_data()
{
    QTest::addColumn<QString>("lowReading");
    QTest::addColumn<QString>("highReading");
    QTest::addColumn<QString>("calibration");
    // clang-format off
    QTest::newRow("no point read") << "0" << "0" << "<p>未校准</p>\n";
    QTest::newRow("the low point only") << "100.39" << "0" << "<p>未完成：未读高温点阻值 RB</p>\n";
    QTest::newRow("the high point only") << "0" << "123.24" << "<p>未完成：未读低温点阻值 RA</p>\n";
    QTest::newRow("both points") << "100.39" << "138.9" << "<td>计算结果</td><td>LA = ";
    QTest::newRow("both points, falling") << "138.9" << "100.39" << "<td>计算结果</td><td>无法计算：高温点读数 RB 不大于低温点读数 RA</td>";
    // clang-format on
}

void TestReport::reportSaysWhatWasNotDone()
{
    QFETCH(QString, lowReading);
    QFETCH(QString, highReading);
    QFETCH(QString, calibration);
    StationFixture f;
    f.setText(Field::LowReading, lowReading);
    f.setText(Field::HighReading, highReading);
    const QString html = reportOf(f);
    const QString section = html.section(QStringLiteral("<h2>温度两点法校准</h2>\n"), 1)
                                .section(QStringLiteral("<h2>"), 0, 0);
    QVERIFY2(section.contains(calibration), qPrintable(section));
    // A calibration not done is told in those words alone.
    QCOMPARE(section.contains(QStringLiteral("<table>")),
             !calibration.startsWith(QStringLiteral("<p>")));
    // No request went over the line: each section says so in a few words.
    for (const QString &text :
         {QStringLiteral("<p>无测量</p>"), QStringLiteral("<p>未读参数</p>"),
          QStringLiteral("<p>无通信（自 "), QStringLiteral("<td>客户</td><td>未填写</td>")})
        QVERIFY2(html.contains(text), qPrintable(text));
}

// The report says who made the program that wrote it, as the window's footer does; a build
// nobody branded names the project and gives no telephone number.
void TestReport::reportNamesTheMaker()
{
    StationFixture f;
    const QString html = QString::fromUtf8(serviceReport({}, f.station.diagnostics()));
    QVERIFY2(html.contains(QStringLiteral(
                 "<p>软件提供方：hv7140k-tool 网址：https://github.com/hv7140k/hv7140k-tool</p>")),
             qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("联系电话")));
}

// Started with --soil, the tool's report names the calibration file in force and what it holds;
// without, it says nothing of one.
void TestReport::reportNamesTheSoilCalibration()
{
    QTemporaryDir folder;
    soil::Calibration calibration;
    calibration.fit.coefficients = {-2.5, 0.93};
    calibration.fit.r2 = 0.99871;
    calibration.fit.rmse = 0.451;
    calibration.fit.n = 6;
    calibration.fit.readingMin = 8.2;
    calibration.fit.readingMax = 45.3;
    calibration.station = 2;
    for (const bool given : {true, false}) {
        auto f = std::make_unique<WindowFixture>();
        if (given)
            f->window->setSoilInForce(SoilInForce{QStringLiteral("/srv/loam.json"), calibration});
        f->window->openDiagnostics();
        const QString html = QString::fromUtf8(exportedReport(
            f->window->diagnosticsWindow(),
            folder.filePath(given ? QStringLiteral("标定.html") : QStringLiteral("未标定.html"))));
        QVERIFY(html.contains(QStringLiteral("<td>站号</td>")));
        QCOMPARE(html.contains(QStringLiteral(
                     "<td>土壤标定文件</td><td>/srv/loam.json（线性拟合，站号 2，6 个样本，"
                     "R² 0.9987，RMSE 0.45，读数 8.20–45.30 %）</td>")),
                 given);
        QCOMPARE(html.contains(QStringLiteral("土壤标定")), given);
    }
}

// The report's fields on a full disk: the news tells that they were not kept, and the ones kept
// before are there in the next run.
void TestReport::reportFieldsOnAFullDisk()
{
    FullFileSystem disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    auto f = std::make_unique<WindowFixture>(
        "4,9600\r\n", [&disk](const SettingsSandbox &s) { QVERIFY(s.moveOnto(disk.path())); });
    f->window->openDiagnostics();
    DiagnosticsWindow *diagnostics = f->window->diagnosticsWindow();
    typeChinese(diagnostics->reportFields()->customer(), QStringLiteral("华北农场"));
    QVERIFY(QMetaObject::invokeMethod(diagnostics->reportFields()->customer(), "editingFinished"));
    QVERIFY(disk.fill());
    typeChinese(diagnostics->reportFields()->customer(), QStringLiteral("南方农场"));
    QVERIFY(QMetaObject::invokeMethod(diagnostics->reportFields()->customer(), "editingFinished"));
    const QString text = diagnostics->notice()->text();
    QVERIFY2(text.contains(QStringLiteral("客户、现场和技术员未能保存。") + f->sandbox.folder() +
                           QStringLiteral("/report.json：磁盘空间不足")),
             qPrintable(text));

    f->window.reset();
    f->window = std::make_unique<MainWindow>(f->messages);
    f->window->openDiagnostics();
    QCOMPARE(f->window->diagnosticsWindow()->reportFields()->customer()->text(),
             QStringLiteral("华北农场"));
}

// An earlier version kept the fields in report.ini: they are there after the update, and what
// is typed then goes to report.json.
void TestReport::reportFieldsOfAnEarlierVersion()
{
    auto f = std::make_unique<WindowFixture>("4,9600\r\n", [](const SettingsSandbox &s) {
        QSettings ini(s.folder() + QStringLiteral("/report.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("customer"), QStringLiteral("华北农场"));
        ini.setValue(QStringLiteral("technician"), QStringLiteral("王工"));
    });
    f->window->openDiagnostics();
    ReportFields *fields = f->window->diagnosticsWindow()->reportFields();
    QCOMPARE(fields->customer()->text(), QStringLiteral("华北农场"));
    QCOMPARE(fields->site()->text(), QString());
    QCOMPARE(fields->technician()->text(), QStringLiteral("王工"));
    typeChinese(fields->site(), QStringLiteral("3号温室"));
    QVERIFY(QMetaObject::invokeMethod(fields->site(), "editingFinished"));

    f->window.reset();
    f->window = std::make_unique<MainWindow>(f->messages);
    f->window->openDiagnostics();
    ReportFields *again = f->window->diagnosticsWindow()->reportFields();
    QCOMPARE(again->customer()->text(), QStringLiteral("华北农场"));
    QCOMPARE(again->site()->text(), QStringLiteral("3号温室"));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
